/*
 * Builds the workshop controls on the about box and runs what each button does. The constructor
 * places buttons, text boxes and labels by twips in three columns right of the box and in a grid
 * below it, links each button to its Click method, and hooks the box's close to Stop_Loops. Most
 * Click methods pass Check_Password, bracket their transmitter work with Service_OpenAccess and
 * Service_CloseAccess, and move values between the text boxes, the read image, WriteImage and the
 * service files through writeFile. Controls are found again by object name through Button and Box,
 * so the handlers depend on the names the constructor gives. Three loops yield to the event loop
 * and share running and stop flags with Stop_Loops.
 */
#include "calibration/service_panel.h"

#include "calibration/service_actions.h"
#include "core/display_format.h"
#include "core/lang_tables.h"
#include "core/password.h"
#include "dialogs/window_holder.h"
#include "link/codecs.h"
#include "link/frames.h"
#include "link/memory_image.h"
#include "platform/platform.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTime>

#include <algorithm>

namespace calvex {

namespace {

// Every control lies at or beyond these edges of the fixed about box (7335 x 4935 twips).
constexpr int kRight = 7680;
// kBelow is the top edge of everything placed under the box; the constant-field grid starts 300
// twips lower, at 5340.
constexpr int kBelow = 5040;
// One row of controls: each control is kRow - 30 = 330 twips high, which leaves a 30-twip gap
// between rows.
constexpr int kRow = 360;
constexpr int kButtonWidth = 2400;
constexpr int kBoxWidth = 1200;

// Shown when writeFile fails; the text is built by Service_FileErrorText from the full path, not
// the short file name.
void tellFile(const QString& path) { platform::MsgBox(Service_FileErrorText(path), platform::Exclamation); }

void tellNotNumber(QLineEdit* box)
{
    // The box's object name is appended in parentheses, e.g. "(Text24)", so the message tells
    // which box held the bad text.
    platform::MsgBox(LangText[22] + QStringLiteral(" (") + box->objectName() + QLatin1Char(')'),
                     platform::Exclamation);
}

} // namespace

// The panel is a QObject child of the box, so it lives and dies with the box and nothing else has
// to delete it.
ServicePanel::ServicePanel(QDialog& box) : QObject(&box), box_(box)
{
    // ServicePanelOf finds the panel by this name, so the name must stay as it is.
    setObjectName(QStringLiteral("ServicePanel"));
    using P = ServicePanel;
    // Right of the box: buttons in two columns, the boxes beside them.
    int row = 0;
    // next() yields the top of the current row and moves to the following one: rows 0, 1 and 2
    // give 120, 480 and 840 twips. Setting row back to 0 starts a new column.
    auto next = [&row] { return 120 + kRow * row++; };
    addButton("Command3", QStringLiteral("printa ekvadraten po printoren"), kRight, next(), &P::Command3_Click);
    for (const ServiceField& f : ServiceCoefFields()) {
        const int top = next();
        // The box's first text is the digit at index 4 of its name, so "Text4" starts as "4".
        addBox(f.box, QString::number(f.box[4] - '0'), kRight, top);
        addLabel(QByteArray("Label_").append(f.box).constData(), QString::fromLatin1(f.label),
                 kRight + kBoxWidth + 60, top);
    }
    addButton("Command5", QStringLiteral("Skriv ned tempkompkoefficienter"), kRight, next(), &P::Command5_Click);
    addButton("Command8", QStringLiteral("Läs tempkompkoefficienter"), kRight, next(), &P::Command8_Click);
    addButton("Command2", QStringLiteral("Läs kalibreringskonst"), kRight, next(), &P::Command2_Click);
    addButton("Command9", QStringLiteral("Skriv kalibreringskonst"), kRight, next(), &P::Command9_Click);
    addButton("Command10", QStringLiteral("Logga utsignal"), kRight, next(), &P::Command10_Click);
    addButton("Command11", QStringLiteral("Print Pt100 table"), kRight, next(), &P::Command11_Click);
    // A null handler leaves the button unconnected, so clicking it does nothing.
    addButton("Command121", QStringLiteral("Skriv"), kRight, next(), nullptr);
    addButton("Command13", QStringLiteral("Nollställ NAMUR"), kRight, next(), &P::Command13_Click);

    row = 0;
    // The second column starts 240 twips right of the first column's buttons: 7680 + 2400 + 240 =
    // 10320. The third column starts at 12960 by the same rule.
    const int col2 = kRight + kButtonWidth + 240;
    addButton("Command15", QStringLiteral("CalcCorrections"), col2, next(), nullptr);
    addButton("Command16", QStringLiteral("Set Rideduvirur"), col2, next(), &P::Command16_Click);
    addButton("Command17", QStringLiteral("Send DisplayData"), col2, next(), &P::Command17_Click);
    addButton("Command20", QStringLiteral("Stäng av display"), col2, next(), &P::Command20_Click);
    addButton("Command21", QStringLiteral("Force output"), col2, next(), nullptr);
    addButton("Command22", QStringLiteral("\"Kalibrera\""), col2, next(), &P::Command22_Click);
    addButton("Command23", QStringLiteral("Underhållning"), col2, next(), &P::Command23_Click);
    addBox("Text18", QStringLiteral("0"), col2, next());
    addButton("Command24", QStringLiteral("Ställ i kalibreringsläge"), col2, next(), &P::Command24_Click);
    addButton("Command6", QStringLiteral("Diverse Hokus Pokus"), col2, next(), &P::Command6_Click);
    addBox("Text23", QString(), col2, next());
    addButton("Command27", QStringLiteral("Command27"), col2, next(), &P::Command27_Click);

    row = 0;
    const int col3 = col2 + kButtonWidth + 240;
    addBox("Text24", QStringLiteral("12,123456"), col3, next());
    addBox("Text25", QStringLiteral("3"), col3, next());
    addButton("Command28", QStringLiteral("Command28"), col3, next(), &P::Command28_Click);
    addBox("Text26", QStringLiteral("Text26"), col3, next());
    addBox("Text27", QString(), col3, next());
    // These four boxes show the live registers that the maintenance logger reads. Their labels
    // take the "Panel_" prefix rather than "Label_".
    const char* live[][2] = {{"Text28", "InTorn"}, {"Text29", "InMinus"}, {"Text30", "CJC"}, {"Text31", "IntNolla"}};
    for (const auto& l : live) {
        const int top = next();
        addBox(l[0], QString::fromLatin1(l[0]), col3, top);
        addLabel(QByteArray("Panel_").append(l[0]).constData(), QString::fromLatin1(l[1]), col3 + kBoxWidth + 60, top);
    }
    addBox("Text32", QStringLiteral("Text32"), col3, next());
    addButton("Command29", QStringLiteral("Command29"), col3, next(), nullptr);
    addButton("Command30", QStringLiteral("komp"), col3, next(), &P::Command30_Click);

    // Below the box: the frame of the constant block.
    auto* frame = addLabel("Frame1", QStringLiteral("Frame1"), 4320, kBelow);
    (void)frame;
    int k = 0;
    for (const ServiceField& f : ServiceConstFields()) {
        // Fields go three to a row, 2700 twips apart: field k = 4 lands at left 4320 + 2700 = 7020
        // and top 5340 + 360 = 5700.
        const int left = 4320 + (k % 3) * 2700;
        const int top = kBelow + 300 + (k / 3) * kRow;
        addBox(f.box, QString::fromLatin1(f.box), left, top);
        addLabel(QByteArray("Label_").append(f.box).constData(), QString::fromLatin1(f.label), left + kBoxWidth + 60,
                 top);
        ++k;
    }
    // Text22 takes row 5 of the grid, at top 5340 + 5 * 360 = 7140.
    addBox("Text22", QString(), 4320, kBelow + 300 + 5 * kRow);

    // Never visible: the full dump of the image.
    QPushButton* hidden = addButton("Command1", QStringLiteral("Read E2PROM to file"), kRight, kBelow, &P::Command1_Click);
    // A hidden button gets no clicks, so the full dump runs only when Command1_Click is called
    // directly.
    hidden->setVisible(false);

    // Closing the box by any route emits finished. That sets every stop flag, so running loops end
    // at their next check.
    connect(&box, &QDialog::finished, this, &ServicePanel::Stop_Loops);
}

QPushButton* ServicePanel::addButton(const char* name, const QString& caption, int leftTwips, int topTwips,
                                     void (ServicePanel::*handler)())
{
    auto* b = new QPushButton(caption, &box_);
    b->setObjectName(QLatin1String(name));
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoDefault(false);
    b->setDefault(false);
    // Each twip value passes through Twips before setGeometry; the height is one row minus the
    // 30-twip gap.
    b->setGeometry(Twips(leftTwips), Twips(topTwips), Twips(kButtonWidth), Twips(kRow - 30));
    if (handler)
        connect(b, &QPushButton::clicked, this, handler);
    return b;
}

QLineEdit* ServicePanel::addBox(const char* name, const QString& text, int leftTwips, int topTwips)
{
    auto* e = new QLineEdit(text, &box_);
    e->setObjectName(QLatin1String(name));
    e->setFocusPolicy(Qt::NoFocus);
    e->setGeometry(Twips(leftTwips), Twips(topTwips), Twips(kBoxWidth), Twips(kRow - 30));
    return e;
}

QLabel* ServicePanel::addLabel(const char* name, const QString& caption, int leftTwips, int topTwips)
{
    auto* l = new QLabel(caption, &box_);
    l->setObjectName(QLatin1String(name));
    // Plain text keeps captions such as field labels from being read as rich text.
    l->setTextFormat(Qt::PlainText);
    l->move(Twips(leftTwips), Twips(topTwips));
    return l;
}

QPushButton* ServicePanel::Button(const QString& name) const
{
    // Only direct children of the box are searched, and an unknown name yields nullptr. The Click
    // methods use the result without a check, so any name passed here must be one the constructor
    // created.
    return box_.findChild<QPushButton*>(name, Qt::FindDirectChildrenOnly);
}

QLineEdit* ServicePanel::Box(const QString& name) const
{
    return box_.findChild<QLineEdit*>(name, Qt::FindDirectChildrenOnly);
}

bool ServicePanel::fileWritable(const QString& name, bool append)
{
    // Opening for appending creates the file without losing what it holds.
    return writeFile(name, {}, append);
}

bool ServicePanel::writeFile(const QString& name, const QStringList& lines, bool append)
{
    // name is the short file name. Service_FilePath gives the full path, which is used both for
    // writing and for the error message.
    const QString path = Service_FilePath(name);
    if (Write_ServiceLines(path, lines, append))
        return true;
    tellFile(path);
    return false;
}

void ServicePanel::Command1_Click()
{
    if (!Check_Password())
        return;
    writeFile(QLatin1String(kServiceDumpFull), Dump_FullLines(), false);
}

void ServicePanel::Command3_Click()
{
    // The file is checked by appending nothing before access is opened, so a file that cannot be
    // written never opens access. The dump itself then overwrites the file.
    if (!Check_Password() || !fileWritable(QLatin1String(kServiceDumpConst), true))
        return;
    Service_OpenAccess();
    writeFile(QLatin1String(kServiceDumpConst), Dump_ConstLines(), false);
    Service_CloseAccess();
}

void ServicePanel::Command2_Click()
{
    if (!Check_Password())
        return;
    Service_OpenAccess();
    // Two reads fill the read image: 40 bytes from address 8 and 12 bytes from 740. The boxes are
    // filled from that image after access is closed.
    Read_BlockD(8, 40);
    Read_BlockD(740, 12);
    Service_CloseAccess();
    for (const ServiceField& f : ServiceConstFields())
        Box(QLatin1String(f.box))->setText(Service_FieldText(f));
}

template <std::size_t N>
static bool storeFields(ServicePanel& p, const std::array<ServiceField, N>& fields)
{
    // Every box is checked before anything is stored: a bad box leaves the image as it was.
    for (const ServiceField& f : fields) {
        QLineEdit* box = p.Box(QLatin1String(f.box));
        // A trial store writes the field's three bytes at f.addr. Saving and restoring those bytes
        // makes the check leave WriteImage as it was.
        const std::uint8_t keep[3] = {WriteImage[static_cast<std::size_t>(f.addr)],
                                      WriteImage[static_cast<std::size_t>(f.addr + 1)],
                                      WriteImage[static_cast<std::size_t>(f.addr + 2)]};
        const bool ok = Service_StoreField(f, box->text());
        for (int k = 0; k < 3; ++k)
            WriteImage[static_cast<std::size_t>(f.addr + k)] = keep[k];
        if (!ok) {
            tellNotNumber(box);
            return false;
        }
    }
    // Second pass: every text has passed, so the stores are repeated for keeps and their results
    // are not looked at.
    for (const ServiceField& f : fields)
        Service_StoreField(f, p.Box(QLatin1String(f.box))->text());
    return true;
}

void ServicePanel::Command9_Click()
{
    // The access pair runs only when every box passed the check. A bad box stops here, after its
    // message.
    if (!Check_Password() || !storeFields(*this, ServiceConstFields()))
        return;
    Service_OpenAccess();
    Service_CloseAccess();
}

void ServicePanel::Command8_Click()
{
    if (!Check_Password())
        return;
    Service_OpenAccess();
    // The coefficients are 12 bytes from address 728, and the boxes are filled while access is
    // still open.
    Read_BlockD(728, 12);
    for (const ServiceField& f : ServiceCoefFields())
        Box(QLatin1String(f.box))->setText(Service_FieldText(f));
    Service_CloseAccess();
}

void ServicePanel::Command5_Click()
{
    if (!Check_Password() || !storeFields(*this, ServiceCoefFields()))
        return;
    Service_OpenAccess();
    Service_CloseAccess();
}

void ServicePanel::Command10_Click()
{
    // The running flag keeps a second click, delivered through DoEvents during the loop, from
    // starting a nested run.
    if (outputLogRunning_ || !Check_Password() || !fileWritable(QLatin1String(kServiceLog), true))
        return;
    outputLogRunning_ = true;
    stopOutputLog_ = false;
    QPushButton* button = Button(QStringLiteral("Command10"));
    Service_OpenAccess();
    // n runs from 0 to 1000, so there are at most 1001 readings, each appended as one line. A
    // failed write ends the loop, and access is closed below either way.
    for (int n = 0; n <= 1000 && !stopOutputLog_; ++n) {
        const std::int32_t v = Service_ReadLive24(44);
        if (!writeFile(QLatin1String(kServiceLog), {Service_LogNumber(v)}, true))
            break;
        emit logLineWritten(n + 1);
        platform::DoEvents();
        // After a stop, such as one from the box closing, the button's text is left alone.
        if (!stopOutputLog_)
            button->setText(QStringLiteral("Loggar: ") + QString::number(n + 1));
    }
    Service_CloseAccess();
    outputLogRunning_ = false;
}

void ServicePanel::Command23_Click()
{
    // A second press while the logger runs only asks it to stop; the loop sees the flag after its
    // current step.
    if (maintenanceRunning_) {
        stopMaintenance_ = true;
        return;
    }
    if (!Check_Password())
        return;
    // The heading's columns follow the order of regs below, with the local time appended. It is
    // written once before the loop and is not counted by logLineWritten.
    const QString heading = QStringLiteral("InternCjc\tInternNoll\tInMinus\tInTorn\tUt\t") +
                            QLocale::system().toString(platform::LocalNow().time(), QLocale::LongFormat);
    if (!writeFile(QLatin1String(kServiceLog), {heading}, true))
        return;
    maintenanceRunning_ = true;
    stopMaintenance_ = false;
    struct Reg {
        int addr;
        const char* box;
    };
    // The addresses are read in this order each round. Address 44 fills only the last column and
    // has no box.
    const Reg regs[] = {{61, "Text30"}, {54, "Text31"}, {51, "Text29"}, {48, "Text28"}, {44, nullptr}};
    for (int count = 1; !stopMaintenance_; ++count) {
        QStringList values;
        for (const Reg& r : regs) {
            const std::int32_t v = Service_ReadLive24(r.addr);
            values << QString::number(v);
            if (r.box)
                Box(QLatin1String(r.box))->setText(QString::number(v));
        }
        if (!writeFile(QLatin1String(kServiceLog), {values.join(QLatin1Char('\t'))}, true))
            break;
        emit logLineWritten(count);
        // The flag is checked again before the one-second wait, so a stop that arrives during the
        // reads ends the loop without waiting.
        if (stopMaintenance_)
            break;
        // The wait lets events, including the stop click and the box closing, run between rounds.
        platform::WaitWithEvents(1000);
    }
    maintenanceRunning_ = false;
}

void ServicePanel::Command27_Click()
{
    if (dacRunning_ || !Check_Password())
        return;
    dacRunning_ = true;
    stopDac_ = false;
    Service_OpenAccess();
    platform::WaitWithEvents(3000);
    // At most five frames are sent, one second apart, after a three-second wait; the stop flag can
    // cut the run short.
    for (int k = 0; k < 5 && !stopDac_; ++k) {
        // The last decoded value plus 3000, kept within the 16-bit field.
        ValWord = std::clamp<std::int32_t>(ValLong + 3000, 0, 65535);
        Put_Word16Hex();
        // The frame takes address 0000 and the text of HexField as its data, and is then built
        // with 'g' and sent.
        AddrField = QStringLiteral("0000");
        DataField = HexField.str();
        Assemble_Frame('g');
        SendFrameLong();
        platform::WaitWithEvents(1000);
    }
    Service_CloseAccess();
    dacRunning_ = false;
}

void ServicePanel::Command11_Click()
{
    if (!Check_Password())
        return;
    writeFile(QLatin1String(kServiceTable), Pt100_TableLines(), false);
}

void ServicePanel::Command6_Click()
{
    if (!Check_Password())
        return;
    Service_OpenAccess();
    // Byte 72 keeps the value read from the transmitter, while bytes 73 to 75 get fixed values.
    SetWriteImage(72, ReadImageAt(72));
    WriteImage[73] = 156;
    WriteImage[74] = 200;
    WriteImage[75] = 3;
    Service_CloseAccess();
}

void ServicePanel::Command13_Click()
{
    if (!Check_Password())
        return;
    Service_OpenAccess();
    // Sets all four bytes, 248 to 251, to 255.
    for (int i = 248; i <= 251; ++i)
        WriteImage[static_cast<std::size_t>(i)] = 255;
    Service_CloseAccess();
}

void ServicePanel::Command16_Click()
{
    if (!Check_Password())
        return;
    Service_OpenAccess();
    // 711000 fits in 24 bits, being below 16777216.
    ValLong = 711000;
    Put_Long24Image(752);
    Service_CloseAccess();
}

void ServicePanel::Command17_Click()
{
    if (!Check_Password())
        return;
    Send_DisplayBlock();
}

void ServicePanel::Command20_Click()
{
    if (!Check_Password())
        return;
    Service_OpenAccess();
    Read_BlockD(760, 4);
    // Bytes 760, 761 and 763 keep what was just read, so of these four bytes only 762 changes, to
    // 0.
    for (int i : {760, 761, 763})
        SetWriteImage(i, ReadImageAt(i));
    WriteImage[762] = 0;
    Service_CloseAccess();
}

void ServicePanel::Command22_Click()
{
    if (!Check_Password())
        return;
    Service_OpenAccess();
    Read_BlockD(0, 4);
    // Byte 0 is set to 22 and bytes 1 to 3 keep the values read, so only byte 0 changes.
    WriteImage[0] = 22;
    for (int i = 1; i <= 3; ++i)
        SetWriteImage(i, ReadImageAt(i));
    Service_CloseAccess();
}

void ServicePanel::Command24_Click()
{
    if (!Check_Password())
        return;
    Box(QStringLiteral("Text32"))->setText(QString::number(Service_SingleMeasurement()));
}

void ServicePanel::Command28_Click()
{
    // Runs without the password, since it only reads Text24 and writes Text26.
    QLineEdit* in = Box(QStringLiteral("Text24"));
    const std::optional<double> v = Parse_Number(in->text());
    // An empty or non-numeric text shows the message naming Text24 and leaves Text26 unchanged.
    if (!v) {
        tellNotNumber(in);
        return;
    }
    Box(QStringLiteral("Text26"))->setText(NumText(Round_DisplayCoarse(*v)));
}

void ServicePanel::Command30_Click()
{
    if (!Check_Password())
        return;
    Service_OpenAccess();
    WriteImage[724] = 42;
    // Four bytes from 724 are written: 724 holds 42, and 725 to 727 hold whatever WriteImage has
    // there.
    Write_BlockB(724, 4);
    Service_CloseAccess();
}

void ServicePanel::Stop_Loops()
{
    // Only flags are set here. Each loop notices its flag after its current wait or event pass.
    stopOutputLog_ = true;
    stopMaintenance_ = true;
    stopDac_ = true;
}

// The box owns the panel through its parent, and ServicePanelOf finds it again.
void Add_ServicePanel(QDialog& box) { new ServicePanel(box); }

ServicePanel* ServicePanelOf(QWidget* box)
{
    // A null box gives nullptr; otherwise the panel is looked up by the object name set in the
    // constructor.
    return box ? box->findChild<ServicePanel*>(QStringLiteral("ServicePanel"), Qt::FindDirectChildrenOnly) : nullptr;
}

} // namespace calvex
