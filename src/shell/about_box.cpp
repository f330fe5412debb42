/*
 * Builds the about dialog: a painted backdrop with the product name, version and date labels, and
 * two status lines about the USB interface. Show_AboutBox gets the held instance, fills its texts
 * through Form_Load, runs it modally and unloads it. Make_AboutTexts derives the status lines from
 * the connection flag, device text, port and icon caption alone. A mouse press anywhere on the
 * dialog accepts and closes it.
 */
#include "shell/about_box.h"

#include "calibration/service_panel.h"
#include "dialogs/window_holder.h"

#include "platform/usb_adapter.h"
#include "core/lang_tables.h"
#include "core/language.h"
#include "shell/main_window.h"
#include "core/shared_state.h"
#include "shell/startup.h"

#include <QIcon>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace calvex {

namespace {

constexpr int kWidthTwips = 7335;
constexpr int kHeightTwips = 4935;

// Labels are bold, dark grey and transparent so the painted backdrop shows through. A width of 0
// leaves the size to fitText.
QLabel* makeLabel(QWidget* parent, const char* name, int leftTwips, int topTwips, double points, int widthTwips = 0,
                  int heightTwips = 0)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    // Texts of language files and of the device: never interpreted as rich text.
    l->setTextFormat(Qt::PlainText);
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSizeF(points);
    f.setBold(true);
    l->setFont(f);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, QColor(64, 64, 64));
    l->setPalette(pal);
    l->setAttribute(Qt::WA_TranslucentBackground);
    l->move(Twips(leftTwips), Twips(topTwips));
    if (widthTwips > 0)
        l->resize(Twips(widthTwips), Twips(heightTwips));
    return l;
}

// Grows the label to its size hint but never shrinks it, so a width preset by makeLabel stays as a
// minimum.
void fitText(QLabel* l, const QString& text)
{
    l->setText(text);
    const QSize hint = l->sizeHint();
    l->resize(std::max(l->width(), hint.width()), std::max(l->height(), hint.height()));
}

} // namespace

AboutTexts Make_AboutTexts(bool connected, const QString& deviceText, const QString& portName,
                           const QString& iconCaption)
{
    AboutTexts t;
    // When not connected, two fixed messages are returned and the device text is not consulted.
    if (!connected) {
        t.LabelIconStatus = QStringLiteral("USB interface is not connected.");
        t.LabelIconStatus_2 = QStringLiteral("Please connect USB interface and restart program");
        return t;
    }
    // A device text starting with "NONE" is shown as it stands; one with the family prefix is
    // shown under the family name. Both cases add the port and the icon caption. Any other device
    // text gives a single wrong-device line and an empty second line.
    const bool none = deviceText.startsWith(QLatin1String("NONE"));
    const bool family = deviceText.startsWith(QLatin1String("Ulvo"));
    if (none || family) {
        t.LabelIconStatus = portName + QStringLiteral("  Device = ") + (family ? QStringLiteral("Dravel") : deviceText);
        t.LabelIconStatus_2 = iconCaption;
    } else {
        t.LabelIconStatus = QStringLiteral("Wrong device type ") + deviceText;
    }
    return t;
}

QString About_Caption()
{
    return LangCtrlText[71].left(5) + QLatin1Char(' ') + EditionStrings.ProductName;
}

FormAboutBox::FormAboutBox(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("form_AboutBox"));
    setFixedSize(Twips(kWidthTwips), Twips(kHeightTwips));
    Lbl_Version = makeLabel(this, "Lbl_Version", 1320, 2880, 14.25, 3060, 450);
    Lbl_Datum = makeLabel(this, "Lbl_Datum", 1320, 3240, 14.25, 2535, 405);
    LabelIconStatus = makeLabel(this, "LabelIconStatus", 1320, 3600, 9.75);
    LabelIconStatus_2 = makeLabel(this, "LabelIconStatus_2", 1320, 3840, 9.75);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(Twips(360), Twips(120), Twips(255), Twips(255));
    // The icon is rendered at the label's size and the screen's pixel ratio so it stays sharp on
    // scaled displays.
    Image1->setPixmap(QIcon(QStringLiteral(":/icons/about_mark.svg")).pixmap(Image1->size(), devicePixelRatioF()));
    // The workshop's service controls of the calibration subsystem.
    Add_ServicePanel(*this);
}

void FormAboutBox::Form_Load()
{
    platform::UsbAdapter& usb = platform::usbAdapter();
    LabelIconStatus_2->setText(QString());
    // The device and port are asked for only when connected; otherwise empty texts are passed on.
    const bool connected = usb.Connected();
    const QString device = connected ? usb.DeviceText() : QString();
    const QString port = connected ? usb.PortName() : QString();
    const AboutTexts t = Make_AboutTexts(connected, device, port, form_Icon::Caption);
    fitText(LabelIconStatus, t.LabelIconStatus);
    fitText(LabelIconStatus_2, t.LabelIconStatus_2);
    // Month names are reloaded for the current language before the date label reads MonthName[2].
    Set_MonthNames(AppSettings.Language);
    fitText(Lbl_Datum, MonthName[2] + QStringLiteral(" 2014"));
    fitText(Lbl_Version, EditionStrings.ProductName + QLatin1Char(' ') + EditionStrings.AppVersion);
    setWindowTitle(About_Caption());
}

void FormAboutBox::Form_Click() { accept(); }

void FormAboutBox::mousePressEvent(QMouseEvent* event)
{
    // A click on the background or on a label (labels pass their clicks on) closes the box.
    event->accept();
    Form_Click();
}

void FormAboutBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    Paint_Backdrop(p, rect(), EditionStrings.ProductName);
}

namespace {
WindowHolder<FormAboutBox> g_about;
} // namespace

void Show_AboutBox()
{
    // Loaded outside the constructor: asking the interface for its device may wait on the line.
    FormAboutBox& box = g_about.Get();
    box.Form_Load();
    box.exec();
    // Form_Load runs on every show, so the interface state is read again each time the box opens.
    g_about.Unload();
}

bool form_AboutBox_Loaded() { return g_about.Loaded(); }

void Reset_AboutBox() { g_about.Destroy(); }

// Saves and restores the painter, so callers keep their pen, font and hints. The layout scales
// with the rectangle: the trace runs through fractions of its width and height, and the title sits
// in a band from 28% to 53% of the height. The title font is a sixth of the height but at least 12
// px, and a faint rule at 55% is inset by 240 twips on each side. For example, a 300 px high
// rectangle gives a 50 px font, and a 60 px one gives 12 px.
void Paint_Backdrop(QPainter& p, const QRect& r, const QString& title)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(r.topLeft(), r.bottomLeft());
    sky.setColorAt(0.0, QColor(214, 226, 240));
    sky.setColorAt(0.55, QColor(245, 247, 250));
    sky.setColorAt(1.0, QColor(226, 230, 236));
    p.fillRect(r, sky);

    // A stylised temperature trace across the upper half.
    QPainterPath trace;
    const double w = r.width();
    const double h = r.height();
    trace.moveTo(r.left(), r.top() + h * 0.42);
    trace.cubicTo(r.left() + w * 0.25, r.top() + h * 0.10, r.left() + w * 0.45, r.top() + h * 0.55,
                  r.left() + w * 0.70, r.top() + h * 0.22);
    trace.cubicTo(r.left() + w * 0.82, r.top() + h * 0.08, r.left() + w * 0.92, r.top() + h * 0.30, r.right(),
                  r.top() + h * 0.18);
    p.setPen(QPen(QColor(0, 0, 128, 90), 3));
    p.setBrush(Qt::NoBrush);
    p.drawPath(trace);

    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(std::max(12, r.height() / 6));
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(0, 0, 128));
    p.drawText(QRect(r.left(), r.top() + static_cast<int>(h * 0.28), r.width(), static_cast<int>(h * 0.25)),
               Qt::AlignHCenter | Qt::AlignVCenter, title);
    p.setPen(QPen(QColor(0, 0, 128, 60), 1));
    p.drawLine(r.left() + Twips(240), r.top() + static_cast<int>(h * 0.55), r.right() - Twips(240),
               r.top() + static_cast<int>(h * 0.55));
    p.restore();
}

} // namespace calvex
