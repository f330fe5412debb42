/*
 * Builds and prints the transmitter label from PrintConf and runs the placement dialog that
 * decides where on the sheet the label goes. PrintLabel sets the printer font and orientation,
 * shows form_Print modally through Show_FormPrint, and prints only if the dialog did not leave -1
 * in LabelTop or LabelLeft. Both OK paths of the dialog pass each entry box through
 * Check_PlacementBox, which turns millimetres or inches into twips via Label_OffsetOf and yields
 * the offset to store in the shared LabelTop or LabelLeft. Print_LabelPage then clamps those
 * offsets to the printable region, draws the frame and places the label texts at fixed twip
 * positions from its corner.
 */
#include "reports/print_label.h"

#include "core/display_format.h"
#include "core/lang_tables.h"
#include "core/numeric.h"
#include "core/shared_state.h"
#include "dialogs/dialog_parts.h"
#include "dialogs/window_holder.h"
#include "platform/platform.h"
#include "platform/printer.h"
#include "reports/print_text.h"

#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <array>

namespace calvex {

using platform::Printer;

// Written by takeBoxes when a box is checked, set to -1 by cmdcancel_Click and pulled in by
// Print_LabelPage when the label would run off the page.
std::int16_t LabelTop = 0;
std::int16_t LabelLeft = 0;

namespace {

// Set only while Show_FormPrint's exec runs, so FormPrint_Window returns null at any other time.
FormPrint* g_formPrint = nullptr;

// Any nonzero Metric setting means millimetres; zero means inches, both for the captions and for
// reading the entries.
bool metricMode() { return AppSettings.Metric != 0; }

// The sensor connection as the label names it.
QString connectionSuffix()
{
    QString c;
    // Connection codes 3, 4 and 5 have their own texts; every other code, including unlisted ones,
    // falls back to the default text.
    switch (PrintConf.Connection) {
    case 3: c = LangCtrlText[20]; break;
    case 4: c = LangCtrlText[21]; break;
    case 5: c = LangPrint[14]; break;
    default: c = LangCtrlText[32]; break;
    }
    // The leading ", " lets callers append the result directly to a sensor name.
    return QStringLiteral(", ") + c;
}

// Converts a stored limit to degF when the input type is shown in degF, then keeps at most six
// characters of the trimmed text, so long values are cut, not rounded: a trimmed text of
// "1234.567" prints as "1234.5".
QString limitText(double v)
{
    if (IsInputInDegF(PrintConf.InpType))
        v = DegCToF(v);
    return ShownText(v).trimmed().left(6);
}

} // namespace

// Rounds to whole twips (ties to even). Metric 10 mm gives 567. An inch entry of 1 is first taken
// as millimetres: 56.7 rounds to 57, and 57 × 25.4 = 1447.8 rounds to 1448.
std::int16_t Label_OffsetOf(double value, bool metric)
{
    const double mm = num::RoundHalfEven(value * kTwipsPerMm);
    return num::ToInt16(metric ? mm : num::RoundHalfEven(mm * 25.4));
}

// Exactly one outcome applies. An unparsable entry gives the empty message and offset 0 but is not
// accepted. An out-of-range entry gives only the range message and no offset, so the stored offset
// is kept. A valid entry is accepted with its offset and no message.
PlacementCheck Check_PlacementBox(const QString& text, double limitMm, bool metric, const QString& emptyMessage,
                                  bool wholeNumber)
{
    PlacementCheck r;
    const std::optional<double> parsed = Parse_Number(text);
    if (!parsed) {
        r.message = emptyMessage;
        r.emptied = true;
        r.offset = 0;
        return r;
    }
    // Rounding comes before the range check, so 230.4 mm on the keyboard path becomes 230 and
    // passes the 230 mm top limit, while the button path refuses it. An inch entry of 5 is 127 mm
    // and exceeds the 120 mm left limit.
    const double v = wholeNumber ? num::RoundHalfEven(*parsed) : *parsed;
    const double mm = metric ? v : v * 25.4;
    // A negative distance lies outside the printable region as well, and -1 would read as a cancel.
    if (mm > limitMm || v < 0) {
        r.message = LangText[110];
        return r;
    }
    r.accepted = true;
    r.offset = Label_OffsetOf(v, metric);
    return r;
}

QString Label_ModelLine()
{
    // TransType 0 gets a fixed text with no firm name. Every other code picks a ModelList entry,
    // and unlisted codes fall back to entry 3; for example, TransType 4 prints the firm name, a
    // blank and ModelList[8].Name.
    const int code = PrintConf.TransType;
    if (code == 0)
        return LangCtrlText[61];
    int index = 3;
    switch (code) {
    case 1: index = 1; break;
    case 2: index = 2; break;
    case 4: index = 8; break;
    case 10: index = 10; break;
    case 11: index = 9; break;
    case 12: index = 11; break;
    case 22: index = 6; break;
    case 23: index = 7; break;
    case 24: index = 12; break;
    case 25: index = 13; break;
    case 26: index = 4; break;
    case 27: index = 5; break;
    case 102: index = 15; break;
    default: break;
    }
    return EditionStrings.FirmName + QLatin1Char(' ') + EditionStrings.ModelList[static_cast<std::size_t>(index)].Name;
}

QString Label_SensorText()
{
    // Input types 6..15 map in order onto these ten letters: type 6 gives "B" and type 9 gives
    // "K".
    static const std::array<const char*, 10> kLetters = {"B", "E", "J", "K", "L", "N", "R", "S", "T", "U"};
    const bool custom = PrintConf.LinType == 3;
    const QString tc = LangCtrlText[13] + QStringLiteral("  ");
    const int type = PrintConf.InpType;
    // Types 4, 5, 16, 17 and 30 carry no connection suffix. LinType 3 switches types 2, 4 and 5 to
    // their custom texts. Any unlisted type outside 6..15 gives an empty text.
    switch (type) {
    case 0: return LangCtrlText[9] + connectionSuffix();
    case 1: return LangCtrlText[10] + connectionSuffix();
    case 2: return (custom ? LangCtrlText[48] : LangCtrlText[47]) + connectionSuffix();
    case 3: return LangCtrlText[16] + connectionSuffix();
    case 4: return custom ? LangCtrlText[17] : LangCtrlText[15];
    case 5: return custom ? LangCtrlText[105] : LangCtrlText[46];
    case 16: return tc + LangCtrlText[31];
    case 17: return tc + QStringLiteral("AE");
    case 18: return QStringLiteral("Ni1000") + connectionSuffix();
    case 19: return QStringLiteral("D100") + connectionSuffix();
    case 20: return QStringLiteral("Pt") + SingleText(PrintConf.PtXR0) + connectionSuffix();
    case 30: return LangVoltOut[1];
    default:
        if (type >= 6 && type <= 15)
            return tc + QLatin1String(kLetters[static_cast<std::size_t>(type - 6)]);
        return QString();
    }
}

QString Label_RangeText()
{
    // Both limits go through limitText, so each is at most six characters and in degF when the
    // input is. The unit is whatever InpUnitStr holds at the call.
    return limitText(PrintConf.InpMin) + QStringLiteral(" - ") + limitText(PrintConf.InpMax) + QLatin1Char(' ') +
           InpUnitStr;
}

QString Label_OutputText()
{
    // Output types 0 and 1 have fixed texts. Any other type prints the OutMin-OutMax span, in V
    // above type 4 and in mA otherwise.
    switch (PrintConf.OutType) {
    case 0: return LangCtrlText[26];
    case 1: return LangCtrlText[27];
    default:
        return SingleText(PrintConf.OutMin) + QLatin1Char('-') + SingleText(PrintConf.OutMax) +
               (PrintConf.OutType > 4 ? QStringLiteral(" V") : QStringLiteral(" mA"));
    }
}

bool Print_LabelPage()
{
    auto& p = Printer();
    // Kept on the printable region.
    if (LabelTop > p.ScaleHeight() - kLabelHeight)
        LabelTop = num::ToInt16(p.ScaleHeight() - kLabelHeight);
    if (LabelLeft > p.ScaleWidth() - kLabelWidth)
        LabelLeft = num::ToInt16(p.ScaleWidth() - kLabelWidth);
    const double x0 = LabelLeft;
    const double y0 = LabelTop;
    p.Line(x0, y0, x0 + kLabelWidth, y0);
    p.Line(x0, y0, x0, y0 + kLabelHeight);
    p.Line(x0, y0 + kLabelHeight, x0 + kLabelWidth, y0 + kLabelHeight);
    p.Line(x0 + kLabelWidth, y0, x0 + kLabelWidth, y0 + kLabelHeight);
    // Text positions are relative to the label corner, in twips like the frame.
    auto text = [&](double x, double y, const QString& s) {
        p.CurrentX = x0 + x;
        p.CurrentY = y0 + y;
        p.Print(s);
    };
    // Only the model line uses the bold font that PrintLabel set; bold is off for every text after
    // it.
    text(200, 200, Label_ModelLine());
    p.FontBold = false;
    text(2600, 200, DateText(platform::Today()));
    text(200, 550, LangCtrlText[108]);
    text(1400, 550, StoredText(PrintConf.TagNo.str()));
    text(200, 850, LangCtrlText[109]);
    text(1400, 850, Label_SensorText());
    text(200, 1150, LangCtrlText[4]);
    text(1400, 1150, Label_RangeText());
    text(200, 1450, LangCtrlText[51]);
    text(1400, 1450, Label_OutputText());
    return p.EndDoc();
}

bool PrintLabel()
{
    Printer().FontName = QStringLiteral("Arial");
    Printer().FontBold = true;
    Printer().Orientation = platform::kPortrait;
    Show_FormPrint();
    // -1 in either offset means the dialog was cancelled: nothing is drawn and success is
    // returned.
    if (LabelTop == -1 || LabelLeft == -1)
        return true;
    return Print_LabelPage();
}

// ---- form_Print ------------------------------------------------------------------------------

namespace {

constexpr int kWidthTwips = 7140;
constexpr int kHeightTwips = 3000;

// Sunken, word-wrapping panels; plain text keeps language-file texts from being read as markup.
QLabel* panel(QWidget* parent, const char* name, int x, int y, int w, int h)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setGeometry(Twips(x), Twips(y), Twips(w), Twips(h));
    return l;
}

// Each entry box sits at the same spot inside its own panel, to the right of the panel's caption.
QLineEdit* box(QWidget* parent, const char* name)
{
    auto* t = new QLineEdit(parent);
    t->setObjectName(QLatin1String(name));
    t->setGeometry(Twips(5775), Twips(60), Twips(855), Twips(315));
    return t;
}

} // namespace

FormPrint::FormPrint(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("form_Print"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    setFixedSize(Twips(kWidthTwips), Twips(kHeightTwips));
    QFont f = font();
    f.setBold(true);
    setFont(f);

    auto* top = Etched_Line(this);
    top->setGeometry(0, 0, width(), 2);
    cmdOK = Picture_Button(this, "cmdOK", QStyle::SP_DialogOkButton);
    cmdOK->move(Twips(105), Twips(60));
    cmdcancel = Picture_Button(this, "cmdcancel", QStyle::SP_DialogCancelButton);
    cmdcancel->move(Twips(735), Twips(60));
    auto* bottom = Etched_Line(this);
    bottom->setGeometry(0, Twips(600), width(), 2);

    Pnl_Info = panel(this, "Pnl_Info", 105, 735, 6735, 645);
    Pnl_Topval = panel(this, "Pnl_Topval", 105, 1575, 6735, 435);
    Txt_Topval = box(Pnl_Topval, "Txt_Topval");
    Pnl_Leftval = panel(this, "Pnl_Leftval", 105, 2010, 6735, 435);
    Txt_Leftval = box(Pnl_Leftval, "Txt_Leftval");

    Cmd_OK = new QPushButton(this);
    Cmd_OK->setObjectName(QStringLiteral("Cmd_OK"));
    Cmd_OK->setGeometry(Twips(7560), Twips(420), Twips(645), Twips(435));
    // With auto-default off, Enter never fires a push button by itself; the event filter decides
    // what Enter does in the boxes.
    Cmd_OK->setAutoDefault(false);
    Cmd_Cancel = new QPushButton(QStringLiteral("Cancel"), this);
    Cmd_Cancel->setObjectName(QStringLiteral("Cmd_Cancel"));
    Cmd_Cancel->setGeometry(Twips(7560), Twips(945), Twips(540), Twips(330));
    Cmd_Cancel->setAutoDefault(false);

    connect(cmdOK, &QToolButton::clicked, this, &FormPrint::cmdOK_Click);
    connect(cmdcancel, &QToolButton::clicked, this, &FormPrint::cmdcancel_Click);
    connect(Cmd_OK, &QPushButton::clicked, this, &FormPrint::Cmd_OK_Click);
    connect(Cmd_Cancel, &QPushButton::clicked, this, &FormPrint::Cmd_Cancel_Click);
    Txt_Topval->installEventFilter(this);
    Txt_Leftval->installEventFilter(this);

    setTabOrder(Txt_Topval, Txt_Leftval);
    setTabOrder(Txt_Leftval, Cmd_OK);
    // Runs last, once every widget exists, because it fills the panels and boxes.
    Form_Load();
}

void FormPrint::Form_Load()
{
    Place_AboveCentre(this, 500);
    setWindowTitle(LangMisc[10]);
    cmdcancel->setToolTip(Plain_ToolTip(LangText[15]));
    // Both boxes start at "0" on every load, so earlier offsets are not shown even though they
    // persist in LabelTop and LabelLeft.
    if (metricMode()) {
        Pnl_Info->setText(LangText[103] + QStringLiteral(" (72 x 32) mm."));
        Pnl_Topval->setText(QLatin1Char(' ') + LangText[104] + QStringLiteral(" (mm): "));
        Pnl_Leftval->setText(QLatin1Char(' ') + LangText[105] + QStringLiteral(" (mm): "));
    } else {
        Pnl_Info->setText(LangText[103] + QStringLiteral(" (2.83 x 1.25) ") + LangText[107]);
        Pnl_Topval->setText(QLatin1Char(' ') + LangText[104] + QStringLiteral(" (") + LangText[107] + QStringLiteral("):"));
        Pnl_Leftval->setText(QLatin1Char(' ') + LangText[105] + QStringLiteral(" (") + LangText[107] + QStringLiteral("):"));
    }
    Cmd_OK->setText(LangCtrlText[68]);
    Txt_Topval->setText(QStringLiteral("0"));
    Txt_Leftval->setText(QStringLiteral("0"));
    platform::SetBusy(false);
}

// Both boxes are always checked, even after the first fails, so each can show its own message. An
// emptied box gets "0" and the focus, and writes offset 0 into its shared value while still
// refusing the OK, so the dialog stays open until both entries are accepted.
void FormPrint::takeBoxes(bool wholeNumber)
{
    const bool metric = metricMode();
    struct Box {
        QLineEdit* edit;
        double limit;
        QString emptyMessage;
        std::int16_t* offset;
    };
    const std::array<Box, 2> boxes = {Box{Txt_Topval, kLabelTopLimitMm, LangText[108], &LabelTop},
                                      Box{Txt_Leftval, kLabelLeftLimitMm, LangText[109], &LabelLeft}};
    bool refused = false;
    for (const Box& b : boxes) {
        const PlacementCheck r = Check_PlacementBox(b.edit->text(), b.limit, metric, b.emptyMessage, wholeNumber);
        if (!r.message.isEmpty())
            platform::MsgBox(r.message, platform::OkOnly | platform::Exclamation);
        if (r.emptied) {
            b.edit->setText(QStringLiteral("0"));
            b.edit->setFocus();
        }
        if (r.offset)
            *b.offset = *r.offset;
        refused = refused || !r.accepted;
    }
    if (!refused)
        accept();
}

void FormPrint::cmdOK_Click() { takeBoxes(false); }
// The keyboard's OK rounds each entry to a whole number first and then checks it as the button does.
void FormPrint::Cmd_OK_Click() { takeBoxes(true); }

// PrintLabel reads -1 in the offsets as a cancel. The base reject is called because
// FormPrint::reject leads back here.
void FormPrint::cmdcancel_Click()
{
    LabelTop = -1;
    LabelLeft = -1;
    QDialog::reject();
}

void FormPrint::Cmd_Cancel_Click() { cmdcancel_Click(); }

// Unlike cmdcancel_Click, leaves LabelTop and LabelLeft unchanged and only writes -1 into the
// boxes before closing.
void FormPrint::Cancel_PrintPlacement()
{
    Txt_Topval->setText(QStringLiteral("-1"));
    Txt_Leftval->setText(QStringLiteral("-1"));
    QDialog::reject();
}

void FormPrint::reject() { cmdcancel_Click(); }

// Enter in the top box moves the focus to the left box; Enter in the left box runs the keyboard
// OK, which rounds entries to whole numbers. Enter is consumed either way. Select-all is deferred
// by a zero-delay timer so it runs after the focus change has settled, and the visibility check
// skips focus events during construction.
bool FormPrint::eventFilter(QObject* watched, QEvent* event)
{
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (edit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (edit == Txt_Topval) {
                Txt_Leftval->setFocus();
            } else {
                Cmd_OK->setFocus();
                Cmd_OK_Click();
            }
            return true;
        }
    }
    if (edit && event->type() == QEvent::FocusIn && isVisible())
        QTimer::singleShot(0, edit, &QLineEdit::selectAll);
    return QDialog::eventFilter(watched, event);
}

void Show_FormPrint()
{
    auto* w = new FormPrint(MainWindowWidget());
    g_formPrint = w;
    w->exec();
    g_formPrint = nullptr;
    // Destruction is deferred to the event loop rather than done in place after exec returns.
    w->deleteLater();
}

FormPrint* FormPrint_Window() { return g_formPrint; }

} // namespace calvex
