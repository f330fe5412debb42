/*
 * Reads and writes the data-pair and polynomial files of the custom-linearisation editors, and
 * runs the Open and Save commands around them. To write, the editors' boxes become Windows-1252
 * lines ending in CR LF, and writeFile replaces the target through a temporary file. To read,
 * readFile applies a size limit, a LineReader hands out one line at a time, and a parser fills a
 * copy of the boxes. That copy replaces the caller's boxes only when the whole file was accepted.
 * Open_CustFile and Save_CustFile wrap a caller-supplied reader or writer with the extension
 * check, the busy pointer and the missing-file or overwrite question.
 */
#include "custlin/cust_files.h"

#include "core/display_format.h"
#include "core/file_commands.h"
#include "core/lang_tables.h"
#include "core/numeric.h"
#include "core/shared_state.h"
#include "platform/cp1252.h"
#include "platform/platform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>
#include <cfloat>
#include <cmath>

namespace calvex {

namespace {

std::size_t at(int i) { return static_cast<std::size_t>(i); }

// Every writer ends its lines with this; LineReader accepts it or a bare LF.
const QString kNewLine = QStringLiteral("\r\n");

// A number line as the writers put it: a blank (or the minus sign) before, a blank after.
QString numberLine(const QString& text) { return (text.startsWith(QLatin1Char('-')) ? text : QLatin1Char(' ') + text) + QLatin1Char(' '); }

// Seven significant digits in 'G' form, which switches to exponent notation for very large or
// small magnitudes, with the locale's decimal sign and no group separators.
QString singleText(float v, const QLocale& loc)
{
    QLocale l = loc;
    l.setNumberOptions(l.numberOptions() | QLocale::OmitGroupSeparator);
    // -0.0f compares equal to 0.0f, so this turns a negative zero into a plain zero before
    // formatting.
    if (v == 0.0f)
        v = 0.0f;
    return l.toString(static_cast<double>(v), 'G', 7);
}

// The lines of a file, the line ends (CR LF or LF) removed.
class LineReader {
public:
    // Splitting on LF and then chopping one trailing CR accepts both line ends. A file ending in a
    // line end yields one last empty line, which the parsers never reach because they read counted
    // lines only.
    explicit LineReader(const QByteArray& bytes) : lines_(cp1252::Decode(bytes).split(QLatin1Char('\n')))
    {
        for (QString& l : lines_)
            if (l.endsWith(QLatin1Char('\r')))
                l.chop(1);
    }
    std::optional<QString> Next()
    {
        // Past the last line every call gives nothing, which each parser turns into a refused
        // file.
        if (next_ >= lines_.size())
            return std::nullopt;
        return lines_[next_++];
    }
    std::optional<float> NextSingle(const QLocale& loc)
    {
        const std::optional<QString> l = Next();
        return l ? Parse_Single(*l, loc) : std::nullopt;
    }
    // A count line: a number rounded to a whole number (halves to even).
    std::optional<int> NextCount(const QLocale& loc)
    {
        const std::optional<QString> l = Next();
        const std::optional<double> v = l ? Parse_Number(*l, loc) : std::nullopt;
        // The magnitude limit of a million keeps the cast to int in range; a larger or unreadable
        // count gives nothing. Example: 2.5 becomes 2 and 3.5 becomes 4.
        if (!v || std::fabs(*v) > 1e6)
            return std::nullopt;
        return static_cast<int>(num::RoundHalfEven(*v));
    }

private:
    QStringList lines_;
    qsizetype next_ = 0;
};

void exclamation(const QString& text) { platform::MsgBox(text, platform::Exclamation); }

bool writeFile(const QString& path, const QByteArray& bytes)
{
    // A temporary file renamed over the old one at the end: a failed write leaves the old file.
    QSaveFile out(path);
    // Without this, QSaveFile may write straight into the target when it cannot create its
    // temporary file, and a failure part-way would then damage the old file.
    out.setDirectWriteFallback(false);
    // A short write counts as a failure; commit is the step that renames the temporary file over
    // the target.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || out.write(bytes) != bytes.size() || !out.commit()) {
        // Discards the temporary file; the message shows the path with the platform's separators.
        out.cancelWriting();
        exclamation(QDir::toNativeSeparators(path) + QLatin1Char('\n') + LangMsg[41]);
        return false;
    }
    return true;
}

std::optional<QByteArray> readFile(const QString& path)
{
    QFile f(path);
    // An unopenable or oversized file gives nothing, and each caller reports that as a corrupt
    // file.
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Far more than any file of these kinds; a larger one is not read.
    constexpr qint64 kMaxBytes = 1 << 20;
    if (f.size() > kMaxBytes)
        return std::nullopt;
    return f.readAll();
}

} // namespace

// ---- data-pair file ---------------------------------------------------------------------------

QByteArray Write_DatapairText(const DatapairBoxes& b, bool tcCustom, const QLocale& loc)
{
    QString out;
    // The header holds the pair count and a 1/0 flag telling whether CJC lines follow, both with
    // numberLine's blanks. The X and Y lines are the box texts as typed, not reformatted.
    out += numberLine(loc.toString(b.NoOfPairs)) + kNewLine;
    out += numberLine(loc.toString(tcCustom ? 1 : 0)) + kNewLine;
    for (int i = 0; i < b.NoOfPairs; ++i)
        out += b.X[at(i)] + kNewLine + b.Y[at(i)] + kNewLine;
    // Every CJC box text follows; the reader takes kCjcBoxes lines when the flag is non-zero.
    if (tcCustom)
        for (const QString& t : b.CJC)
            out += t + kNewLine;
    return cp1252::Encode(out);
}

namespace {

bool readDatapairs(const QByteArray& bytes, DatapairBoxes& b, const QLocale& loc)
{
    LineReader in(bytes);
    const std::optional<int> n = in.NextCount(loc);
    // Counts outside 2..kMaxPairs are refused before anything is stored; the count also sets how
    // many X/Y lines are read.
    if (!n || *n < 2 || *n > kMaxPairs)
        return false;
    const std::optional<QString> flagLine = in.Next();
    // Any number is accepted as the flag; only zero against non-zero matters below.
    const std::optional<double> flag = flagLine ? Parse_Number(*flagLine, loc) : std::nullopt;
    if (!flag)
        return false;
    b.NoOfPairs = *n;
    b.NoOfDatapairs = QString::number(*n);
    for (int i = 0; i < *n; ++i) {
        const std::optional<float> x = in.NextSingle(loc);
        if (!x)
            return false;
        // Stored as SingleText of the parsed single, not as the file's own characters.
        b.X[at(i)] = SingleText(*x, loc);
        const std::optional<float> y = in.NextSingle(loc);
        if (!y)
            return false;
        b.Y[at(i)] = SingleText(*y, loc);
    }
    // A non-zero flag requires exactly kCjcBoxes more lines that parse; any lines after the
    // expected ones are ignored.
    if (*flag != 0.0)
        for (int k = 0; k < kCjcBoxes; ++k) {
            const std::optional<float> v = in.NextSingle(loc);
            if (!v)
                return false;
            b.CJC[at(k)] = SingleText(*v, loc);
        }
    return true;
}

} // namespace

bool Read_DatapairText(const QByteArray& bytes, DatapairBoxes& b, const QLocale& loc)
{
    // The whole file is read and checked first; a refused file changes no box.
    DatapairBoxes read = b;
    if (!readDatapairs(bytes, read, loc))
        return false;
    b = read;
    return true;
}

bool SaveDatapairs(const QString& path, const DatapairBoxes& b)
{
    // CJC texts go into the file only when the current configuration's input is a custom
    // thermocouple; the number format is the default Number_Locale().
    return writeFile(path, Write_DatapairText(b, CurConf.InpType == InpTypeCode::TcCustom));
}

bool OpenDatapairs(const QString& path, DatapairBoxes& b)
{
    const std::optional<QByteArray> bytes = readFile(path);
    // An unreadable, oversized or refused file all give the same corrupt-file message.
    if (!bytes || !Read_DatapairText(*bytes, b)) {
        exclamation(LangText[61]);
        return false;
    }
    return true;
}

// ---- polynomial file --------------------------------------------------------------------------

namespace {

template <std::size_t R>
bool writeRows(QString& out, const std::array<PolyRowBoxes, R>& rows, int n, CustBox lowBox, CustBox p0Box,
               BoxRef* focus, const QLocale& loc)
{
    // A value fits when it parsed and its magnitude is at most FLT_MAX, so the later cast to float
    // stays finite.
    auto fits = [](std::optional<double> v) { return v && std::fabs(*v) <= static_cast<double>(FLT_MAX); };
    for (int k = 0; k < n; ++k) {
        const PolyRowBoxes& row = rows[at(k)];
        // Six values per row, in file order: coefficients 0..3, then the low limit and the high
        // limit.
        std::array<double, 6> v{};
        for (int j = 0; j < 4; ++j) {
            const std::optional<double> c = row.Coefficient(j);
            if (!fits(c)) {
                if (focus)
                    *focus = {static_cast<CustBox>(static_cast<int>(p0Box) + j), k};
                return false;
            }
            v[at(j)] = *c;
        }
        const std::optional<double> lo = Parse_Number(row.LowLimit);
        const std::optional<double> hi = Parse_Number(row.HighLimit);
        if (!fits(lo) || !fits(hi)) {
            if (focus)
                *focus = {fits(lo) ? static_cast<CustBox>(static_cast<int>(lowBox) + 1) : lowBox, k};
            return false;
        }
        v[4] = *lo;
        v[5] = *hi;
        // A row's lines are added only after all six of its values pass. Earlier rows are already
        // in out, but the caller drops out when false comes back.
        for (double x : v)
            out += numberLine(singleText(static_cast<float>(x), loc)) + kNewLine;
    }
    return true;
}

template <std::size_t R>
bool readRows(LineReader& in, std::array<PolyRowBoxes, R>& rows, int n, const QLocale& loc)
{
    for (int k = 0; k < n; ++k) {
        PolyRowBoxes& row = rows[at(k)];
        for (int j = 0; j < 6; ++j) {
            const std::optional<QString> line = in.Next();
            // Every line, coefficient or limit, must parse as a single, or the whole file is
            // refused.
            const std::optional<float> f = line ? Parse_Single(*line, loc) : std::nullopt;
            if (!f)
                return false;
            if (j < 4)
                row.Set_Coefficient(j, *Parse_Number(*line, loc)); // the file's digits stay behind the box
            else
                (j == 4 ? row.LowLimit : row.HighLimit) = SingleText(*f, loc);
        }
    }
    return true;
}

} // namespace

std::optional<QByteArray> Write_PolynomialText(const PolyBoxes& b, bool tcCustom, BoxRef* focus, const QLocale& loc)
{
    QString out;
    out += numberLine(loc.toString(b.NoOfPoly)) + kNewLine;
    // A non-custom configuration writes 0 here, which tells the reader no CJC rows follow.
    out += numberLine(loc.toString(tcCustom ? b.NoOfCJCPoly : 0)) + kNewLine;
    if (!writeRows(out, b.Rows, b.NoOfPoly, CustBox::LowLimit, CustBox::P0, focus, loc))
        return std::nullopt;
    if (tcCustom && !writeRows(out, b.CJCRows, b.NoOfCJCPoly, CustBox::LowLimitCJC, CustBox::P0CJC, focus, loc))
        return std::nullopt;
    return cp1252::Encode(out);
}

namespace {

bool readPolynomials(const QByteArray& bytes, PolyBoxes& b, const QLocale& loc)
{
    LineReader in(bytes);
    const std::optional<int> p = in.NextCount(loc);
    // Both counts are checked before any field of the copy changes.
    if (!p || *p < 1 || *p > kMaxPoly)
        return false;
    const std::optional<int> c = in.NextCount(loc);
    if (!c || *c < 0 || *c > kMaxCjcPoly)
        return false;
    b.NoOfPoly = *p;
    b.NoOfPolynomials = QString::number(*p);
    // With C = 0 the old CJC count, its text and the CJC rows all stay, since none are read.
    if (*c > 0) {
        b.NoOfCJCPoly = *c;
        b.NoOfCJCPolynomials = QString::number(*c);
    }
    if (!readRows(in, b.Rows, *p, loc))
        return false;
    return *c == 0 || readRows(in, b.CJCRows, *c, loc);
}

} // namespace

bool Read_PolynomialText(const QByteArray& bytes, PolyBoxes& b, const QLocale& loc)
{
    // The whole file is read and checked first; a refused file changes no box.
    PolyBoxes read = b;
    if (!readPolynomials(bytes, read, loc))
        return false;
    b = read;
    return true;
}

bool SavePolynomials(const QString& path, const PolyBoxes& b)
{
    const std::optional<QByteArray> bytes = Write_PolynomialText(b, CurConf.InpType == InpTypeCode::TcCustom);
    if (!bytes) {
        // A value that does not fit a single stops the save before any file is touched; no focus
        // is asked for here.
        exclamation(LangText[22]);
        return false;
    }
    return writeFile(path, *bytes);
}

bool OpenPolynomials(const QString& path, PolyBoxes& b)
{
    const std::optional<QByteArray> bytes = readFile(path);
    if (!bytes || !Read_PolynomialText(*bytes, b)) {
        exclamation(LangText[43]);
        return false;
    }
    // PolyFileLoading is -1 exactly while UpdatePolyScreen runs and returns to 0 afterwards, with
    // the remembered texts already cleared.
    Clear_PolyTexts();
    PolyFileLoading = -1;
    UpdatePolyScreen(b);
    PolyFileLoading = 0;
    return true;
}

// ---- file commands ----------------------------------------------------------------------------

QString Datapair_Filter() { return LangText[163] + QStringLiteral(" (*.dap)"); }
QString Polynomial_Filter() { return LangText[166] + QStringLiteral(" (*.pol)"); }

std::optional<QString> Choose_CustFile(bool save, bool polynomial)
{
    platform::FileDialogRequest req;
    req.filter = polynomial ? Polynomial_Filter() : Datapair_Filter();
    // The default suffix matches the filter, so the dialog can add .pol or .dap.
    req.defaultSuffix = polynomial ? QStringLiteral("pol") : QStringLiteral("dap");
    req.allowMissing = true; // Open_CustFile gives the program's own missing-file message
    platform::FileDialogs* dialogs = platform::services().files;
    return save ? dialogs->Save(req) : dialogs->Open(req);
}

bool Open_CustFile(QString chosen, bool polynomial, const std::function<bool(const QString&)>& read)
{
    // chosen is a copy, so the extension check may change it without touching the caller's string;
    // the file test and the reader both see the changed name.
    if (polynomial)
        Check_PolExt(chosen);
    else
        Check_DapExt(chosen);
    platform::SetBusy(true);
    // isFile is false both for a missing path and for a directory. The busy pointer is cleared
    // before the message so it is not shown over the message box.
    if (!QFileInfo(chosen).isFile()) {
        platform::SetBusy(false);
        exclamation(chosen.toUpper() + QLatin1Char('\n') + LangText[164] + QLatin1Char('\n') + LangText[165]);
        return false;
    }
    // The reader gives its own messages; the busy pointer is reset whatever it returns.
    const bool ok = read(chosen);
    platform::SetBusy(false);
    return ok;
}

bool Save_CustFile(QString chosen, bool polynomial, const std::function<bool(const QString&)>& write)
{
    // The extension is settled before the existence test, so the overwrite question names the file
    // that will really be written.
    if (polynomial)
        Check_PolExt(chosen);
    else
        Check_DapExt(chosen);
    // The file dialog leaves the question to the program: an existing file is replaced only on Yes.
    if (QFileInfo::exists(chosen) && !Ask_OverwriteFile(chosen))
        return false;
    platform::SetBusy(true);
    const bool ok = write(chosen);
    platform::SetBusy(false);
    return ok;
}

} // namespace calvex
