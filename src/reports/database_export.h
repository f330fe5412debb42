// The database export: one summary line of the configuration being edited, appended to the
// edition's database text file. Eleven fields of exactly 22 characters, each followed by a TAB,
// then CR LF; the file is Windows-1252 and only ever appended to.
#pragma once

#include "core/shared_state.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace calvex {

constexpr int kDbFieldWidth = 22;
constexpr int kDbFieldCount = 11;

// A field fitted to 22 characters (padded with blanks or cut) and its TAB.
QString Fit_DbField(const QString& text);
// The eleven field texts before fitting, from the record and the unit text InpUnitStr in force.
QStringList Db_Fields(const TransConfRecord& conf, const QDate& today);
// The whole line with its CR LF.
QString Db_ExportLine(const TransConfRecord& conf, const QDate& today);
// The database file: DbFileName in the user's data folder (Database_FilePath), never in the
// program's data folder, which is read-only once installed.
QString Db_FilePath();
// Appends the line to the file (created when missing); false with a reason when it could not.
bool Append_DbLine(const QString& path, const QString& line, QString* error = nullptr);

// File > Export to database (also the tool bar's and the editor's Export): appends the line of
// CurConf, silent on success, creating the user's data folder when it is missing; a file that
// cannot be written gives one exclamation message naming it and changes nothing else.
void Export_CurConfToDatabase();

} // namespace calvex
