// The data-pair file (.dap) and the polynomial file (.pol): plain Windows-1252 text, one item per
// line, written with CR LF (LF alone accepted), numbers in the user's number format. Both carry
// the texts of the editors' boxes; nothing reaches the configuration before the editor's OK.
#pragma once

#include "core/display_format.h"
#include "custlin/datapairs.h"
#include "custlin/polynomials.h"

#include <QByteArray>
#include <QLocale>
#include <QString>
#include <functional>
#include <optional>

namespace calvex {

// The bytes of a data-pair file of the boxes as they stand; the CJC texts follow when tcCustom.
QByteArray Write_DatapairText(const DatapairBoxes& b, bool tcCustom, const QLocale& loc = Number_Locale());
// Reads a data-pair file into the boxes: all of it, or (refused, false) nothing changes. Counts
// outside 2..40 are refused.
bool Read_DatapairText(const QByteArray& bytes, DatapairBoxes& b, const QLocale& loc = Number_Locale());

// The bytes of a polynomial file; nothing when a box in use holds no number that fits a single
// (focus names it). The CJC sections are written when tcCustom.
std::optional<QByteArray> Write_PolynomialText(const PolyBoxes& b, bool tcCustom, BoxRef* focus = nullptr,
                                               const QLocale& loc = Number_Locale());
// Reads a polynomial file into the boxes (coefficients in "Scientific" with the file's value
// kept behind them, limits as plain numbers): all of it, or (refused, false) nothing changes.
// P outside 1..8 or C outside 0..4 are refused; C = 0 keeps the cold-junction boxes and count.
bool Read_PolynomialText(const QByteArray& bytes, PolyBoxes& b, const QLocale& loc = Number_Locale());

// The editors' file methods: read or write the named file, with the editors' messages (corrupt
// file, a save that failed). A failed save leaves an existing file as it was.
bool SaveDatapairs(const QString& path, const DatapairBoxes& b);
bool OpenDatapairs(const QString& path, DatapairBoxes& b);
bool SavePolynomials(const QString& path, const PolyBoxes& b);
// After a good read: the remembered texts are cleared and the screen refreshed keeping the
// file's first and last limits.
bool OpenPolynomials(const QString& path, PolyBoxes& b);

// The file-dialog filter of each kind ("Datapair file (*.dap)").
QString Datapair_Filter();
QString Polynomial_Filter();
// The open or save dialog with the kind's filter; nothing when cancelled.
std::optional<QString> Choose_CustFile(bool save, bool polynomial);
// The Open command after the dialog: extension added to a name without ".", busy pointer, the
// missing-file message, then the reader. The Save command likewise with the writer, after the
// overwrite question when the file is there (No: nothing written, false).
bool Open_CustFile(QString chosen, bool polynomial, const std::function<bool(const QString&)>& read);
bool Save_CustFile(QString chosen, bool polynomial, const std::function<bool(const QString&)>& write);

} // namespace calvex
