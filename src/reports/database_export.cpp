/*
 * Builds one fixed-width summary line of a transmitter configuration and appends it to the
 * database file. Db_Fields turns the record into eleven texts through the helpers below, reading
 * the unit text InpUnitStr where inputs are shown. Db_ExportLine fits each text to the field width
 * with its TAB and adds CR LF. Append_DbLine encodes the line as Windows-1252 and appends it.
 * Export_CurConfToDatabase refreshes the input unit, makes the folder and reports any failure with
 * one message.
 */
#include "reports/database_export.h"

#include "core/domain_rules.h"
#include "core/display_format.h"
#include "core/lang_tables.h"
#include "core/settings.h"
#include "platform/cp1252.h"
#include "platform/platform.h"
#include "reports/print_text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace calvex {

namespace {

QString modelText(int transType)
{
    const int index = ModelIndexOfCode(transType);
    return index < 0 ? QStringLiteral("Unknown") : EditionStrings.ModelList[static_cast<std::size_t>(index)].Name;
}

QString connectionSuffix(const TransConfRecord& c)
{
    // Only connection codes 3 to 6 add a suffix. Thermocouples name their cold-junction mode
    // instead of the connection, and code 6 takes the default branch.
    if (c.Connection < 3 || c.Connection > 6)
        return QString();
    if (InpTypeCode::IsThermocouple(c.InpType)) {
        switch (c.CjcMode) {
        case 0: return QStringLiteral(", ") + LangText[208];
        case 1: return QStringLiteral(", CJC");
        case 2: return QStringLiteral(", CJC+") + EditionStrings.DiagFeatureName;
        default: return QString();
        }
    }
    switch (c.Connection) {
    case 3: return QStringLiteral(", ") + LangCtrlText[20];
    case 4: return QStringLiteral(", ") + LangCtrlText[21];
    case 5: return QStringLiteral(", ") + LangCtrlText[18];
    default: return QStringLiteral(", ") + LangCtrlText[32];
    }
}

QString inputText(const TransConfRecord& c)
{
    // The name is cut and trimmed first, then the suffix is added and the whole text cut again to
    // the field width, so a long name can push the suffix out.
    const QString name = Get_SensorName(c.InpType).left(kDbFieldWidth).trimmed();
    return (name + connectionSuffix(c)).left(kDbFieldWidth);
}

QString rangeText(const TransConfRecord& c)
{
    const QString unit = QLatin1Char(' ') + InpUnitStr;
    if (IsInputInDegF(c.InpType))
        return ShownText(DegCToF(c.InpMin)) + QStringLiteral(" - ") + ShownText(DegCToF(c.InpMax)) + unit;
    return SingleText(c.InpMin) + QStringLiteral(" - ") + SingleText(c.InpMax) + unit;
}

// Sensor errors are differences: degF takes the factor without the offset.
QString sensorErrorText(const TransConfRecord& c)
{
    const QString unit = QLatin1Char(' ') + InpUnitStr;
    const bool f = IsInputInDegF(c.InpType);
    const QString lo = f ? ShownText(DegCDiffToF(c.SensorErrorMin)) : SingleText(c.SensorErrorMin);
    const QString hi = f ? ShownText(DegCDiffToF(c.SensorErrorMax)) : SingleText(c.SensorErrorMax);
    return QLatin1Char('(') + lo + unit + QStringLiteral(", ") + hi + unit + QLatin1Char(')');
}

QString linearisationText(const TransConfRecord& c)
{
    switch (c.LinType) {
    case 0: return LangCtrlText[30];
    case 1: return (c.TransType == 3 || c.InpType == 5) ? LangCtrlText[130] : LangCtrlText[12];
    case 2: return LangCtrlText[37];
    case 3: case 4: case 5: return LangCtrlText[31];
    default: return QString();
    }
}

QString filterText(const TransConfRecord& c)
{
    // Gen1 types print the filter as a flag text and Gen2 types as a number in seconds; other
    // types leave the field empty.
    if (TransTypeCode::IsGen1(c.TransType))
        return c.Filter.asFlag() ? LangCtrlText[29] : LangCtrlText[28];
    if (TransTypeCode::IsGen2(c.TransType))
        return TaggedNumberText(c.Filter) + QStringLiteral(" s");
    return QString();
}

QString valueWithUnit(float v, const QString& unit)
{
    // A negative stored value stands for no value and prints "N/A".
    return v < 0 ? QStringLiteral("N/A") : SingleText(v) + QLatin1Char(' ') + unit;
}

QString sensorBreakText(const TransConfRecord& c, const QString& unit)
{
    // Input types 4 and 5 never print a value. Type 4 transmitters choose the mA or V field by
    // output type; with output types below 5, input 30 prints "N/A".
    if (c.InpType == 4 || c.InpType == 5)
        return QStringLiteral("N/A");
    if (c.TransType != 4)
        return valueWithUnit(c.SensBreakOut, unit);
    if (c.OutType < 5)
        return c.InpType == 30 ? QStringLiteral("N/A") : valueWithUnit(c.SensBreakOutMa, unit);
    return valueWithUnit(c.SensBreakOutV, unit);
}

QString lowIsolationText(const TransConfRecord& c, const QString& unit)
{
    // The stored value whenever there is one, whether or not the input is monitored: the
    // database's readers take the field as the configuration holds it (the editor, the view and
    // the report show it only where the transmitter monitors the isolation).
    if (c.LowIsoOut < 0)
        return QStringLiteral("N/A");
    return SingleText(c.LowIsoOut) + QLatin1Char(' ') + unit + QStringLiteral(" @ ") + SingleText(c.IsoResLimit) +
           QStringLiteral(" kOhm");
}

} // namespace

QString Fit_DbField(const QString& text)
{
    // E.g. "abc" becomes "abc" and 19 blanks, then a TAB; a 30-character text keeps its first 22
    // characters.
    return text.left(kDbFieldWidth).leftJustified(kDbFieldWidth, QLatin1Char(' ')) + QLatin1Char('\t');
}

QStringList Db_Fields(const TransConfRecord& c, const QDate& today)
{
    const QString outUnit = Get_OutTypeUnit(c.OutType);
    return {DateText(today),
            modelText(c.TransType),
            StoredText(c.TagNo.str()),
            inputText(c),
            rangeText(c),
            sensorErrorText(c),
            SingleText(c.OutMin) + QStringLiteral(" - ") + SingleText(c.OutMax) + QLatin1Char(' ') + outUnit,
            linearisationText(c),
            filterText(c),
            sensorBreakText(c, outUnit),
            lowIsolationText(c, outUnit)};
}

QString Db_ExportLine(const TransConfRecord& conf, const QDate& today)
{
    QString line;
    for (const QString& field : Db_Fields(conf, today))
        line += Fit_DbField(field);
    // Eleven fields of 23 characters give 253 characters before the CR LF.
    return line + QStringLiteral("\r\n");
}

QString Db_FilePath() { return Database_FilePath(); }

bool Append_DbLine(const QString& path, const QString& line, QString* error)
{
    QFile file(path);
    // Encoded before opening; the result is true only when the write takes every byte and the
    // flush succeeds.
    const QByteArray bytes = cp1252::Encode(line);
    bool ok = file.open(QIODevice::WriteOnly | QIODevice::Append);
    if (ok)
        ok = file.write(bytes) == bytes.size() && file.flush();
    // The reason is given only when a pointer was passed.
    if (!ok && error)
        *error = file.errorString();
    return ok;
}

void Export_CurConfToDatabase()
{
    const QString path = Db_FilePath();
    // The line's input ranges and sensor errors read InpUnitStr, so the unit lookup runs before
    // the line is built.
    Get_InpUnit();
    // The user's data folder is made on the first export.
    const bool folder = QDir().mkpath(QFileInfo(path).absolutePath());
    // When the folder cannot be made, the append is not attempted and the same message is shown.
    if (!folder || !Append_DbLine(path, Db_ExportLine(CurConf, platform::Today())))
        platform::MsgBox(LangText[245] + QStringLiteral("\r\n") + path, platform::OkOnly | platform::Exclamation);
}

} // namespace calvex
