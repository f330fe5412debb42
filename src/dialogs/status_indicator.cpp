/*
 * Runs the non-modal progress window and draws its bar by hand into an image that a PictureBox
 * keeps between paints. The StatusIndicator_ functions create the window through g_status when it
 * is missing; Close only unloads it. Update and SetHead report to the test watch before they act
 * on the window. UpDateStatus redraws the whole image on each call: first the background, then the
 * centred percentage, then an inverting bar over both.
 */
#include "dialogs/status_indicator.h"

#include "platform/platform.h"
#include "dialogs/dialog_parts.h"
#include "core/lang_tables.h"
#include "dialogs/window_holder.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

namespace calvex {

namespace {

WindowHolder<FormStatusIndicator> g_status;

constexpr int kWidthTwips = 8370;
constexpr int kHeightTwips = 2340;
constexpr int kBarHeightTwips = 390;
constexpr int kAboveCentreTwips = 500;

} // namespace

// ---- picture box ------------------------------------------------------------------------------

PictureBox::PictureBox(QWidget* parent) : QWidget(parent)
{
    // paintEvent draws image_, which resizeEvent keeps at the widget's size, so Qt need not erase
    // the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    QFont f = font();
    f.setBold(true);
    setFont(f);
    // A 1 by 1 image stands until the first resize gives the widget its real size.
    image_ = QImage(1, 1, QImage::Format_RGB32);
    image_.fill(BackColor);
}

void PictureBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(0, 0, image_);
}

void PictureBox::resizeEvent(QResizeEvent*)
{
    // The drawing is kept at the new size; what lies outside the old one is background.
    QImage next(std::max(1, width()), std::max(1, height()), QImage::Format_RGB32);
    next.fill(BackColor);
    QPainter p(&next);
    p.drawImage(0, 0, image_);
    p.end();
    image_ = next;
}

// ---- percent ----------------------------------------------------------------------------------

int Status_Percent(float fraction)
{
    // NaN and the infinities give 0.
    if (!std::isfinite(fraction))
        return 0;
    const float scaled = fraction * 100.0f;
    // Examples: 0.456 gives 45.6 + 0.5 = 46.1, hence 46; 0.125 gives 13; -0.004 gives 0.1, hence
    // 0.
    const double v = std::floor(static_cast<double>(scaled) + 0.5);
    // Clamping at a million keeps the cast to int in range for huge fractions.
    if (v > 1e6)
        return 1000000;
    if (v < -1e6)
        return -1000000;
    return static_cast<int>(v);
}

// ---- window -----------------------------------------------------------------------------------

FormStatusIndicator::FormStatusIndicator(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("StatusIndicator"));
    // A tool window with a title bar and no system buttons requested.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* layout = new QVBoxLayout(this);
    // 120 twips are (120 + 7) / 15 = 8 pixels of margin on each side.
    layout->setContentsMargins(Twips(120), Twips(120), Twips(120), Twips(120));
    Lbl_Head = new QLabel(this);
    Lbl_Head->setObjectName(QStringLiteral("Lbl_Head"));
    Lbl_Head->setTextFormat(Qt::PlainText);
    picStatus = new PictureBox(this);
    picStatus->setObjectName(QStringLiteral("picStatus"));
    // 390 twips give a bar 26 pixels high.
    picStatus->setFixedHeight(Twips(kBarHeightTwips));
    Pnl_Warning = new QLabel(this);
    Pnl_Warning->setObjectName(QStringLiteral("Pnl_Warning"));
    Pnl_Warning->setTextFormat(Qt::PlainText);
    Pnl_Warning->setFrameShape(QFrame::Panel);
    Pnl_Warning->setFrameShadow(QFrame::Raised);
    Pnl_Warning->setAlignment(Qt::AlignCenter);
    // The warning panel stays hidden until StatusIndicator_ShowWarning shows it.
    Pnl_Warning->hide();
    layout->addWidget(Lbl_Head);
    layout->addWidget(picStatus);
    layout->addWidget(Pnl_Warning);
    layout->addStretch(1);
    Form_Load();
}

void FormStatusIndicator::Form_Load()
{
    setWindowTitle(LangText[111]);
    Lbl_Head->setText(LangText[112]);
    // The fixed size of 558 by 156 pixels comes before placement, because Place_AboveCentre
    // centres by the window's current size.
    setFixedSize(Twips(kWidthTwips), Twips(kHeightTwips));
    Place_AboveCentre(this, kAboveCentreTwips);
    // Lay the bar out now, so that it can be drawn before the window is shown.
    layout()->activate();
    picStatus->resize(picStatus->size());
}

void FormStatusIndicator::UpDateStatus(PictureBox* picture, float fraction)
{
    if (!picture)
        return;
    QImage& img = picture->Image();
    // A widget of zero width or height keeps the old image, which resizeEvent made at least 1 by
    // 1.
    if (img.size() != picture->size() && picture->width() > 0 && picture->height() > 0) {
        img = QImage(picture->size(), QImage::Format_RGB32);
    }
    // Setting the background clears the earlier drawing.
    picture->ForeColor = QColor(0, 0, 128);
    picture->BackColor = QColor(255, 255, 255);
    img.fill(picture->BackColor);

    const QString text = QString::number(Status_Percent(fraction)) + QLatin1Char('%');
    QPainter p(&img);
    p.setFont(picture->font());
    const QFontMetrics fm(picture->font());
    const int tw = fm.horizontalAdvance(text);
    const int th = fm.height();
    // Example: a 542-pixel image and a 30-pixel text give x = 271 - 15 = 256.
    const int x = static_cast<int>(std::lround(img.width() / 2.0 - tw / 2.0));
    const int y = static_cast<int>(std::lround(img.height() / 2.0 - th / 2.0));
    p.fillRect(QRect(x, y, tw, th), picture->BackColor);
    p.setPen(picture->ForeColor);
    p.drawText(QRect(x, y, tw, th), Qt::AlignLeft | Qt::AlignTop, text);

    // The inverting pen: the bar turns the background into the drawing colour and the text
    // under it into the background colour.
    if (fraction > 0) {
        // A fraction above 1 draws a full bar; zero, negative values and NaN fail the test above
        // and draw none.
        const float clamped = std::min(fraction, 1.0f);
        // Example: a fraction of 0.5 on 542 pixels gives a 271-pixel bar.
        const int barWidth = static_cast<int>(std::lround(img.width() * static_cast<double>(clamped)));
        // Each pixel becomes NOT(source XOR destination): navy over white gives NOT(255,255,127),
        // which is navy, and navy text under the bar gives NOT(0,0,0), which is white.
        p.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
        p.fillRect(QRect(0, 0, barWidth, img.height()), picture->ForeColor);
    }
    p.end();
    picture->update();
    platform::DoEvents();
}

FormStatusIndicator& StatusIndicator() { return g_status.Get(); }

bool StatusIndicator_Loaded() { return g_status.Loaded(); }

void Unload_StatusIndicator() { g_status.Unload(); }

void Reset_StatusIndicator() { g_status.Destroy(); }

StatusIndicatorWatch& statusIndicatorWatch()
{
    // The watch is constructed on first use and lasts for the rest of the run.
    static StatusIndicatorWatch watch;
    return watch;
}

void StatusIndicator_Update(float fraction)
{
    // The watch sees each fraction before the window draws it, in call order.
    if (statusIndicatorWatch().progressed)
        statusIndicatorWatch().progressed(fraction);
    // StatusIndicator() creates the window when it is missing, so an update draws even before
    // StatusIndicator_Show.
    StatusIndicator().UpDateStatus(fraction);
}

void StatusIndicator_SetHead(const QString& text)
{
    if (statusIndicatorWatch().headSet)
        statusIndicatorWatch().headSet(text);
    StatusIndicator().Lbl_Head->setText(text);
}

void StatusIndicator_SetWarning(const QString& text) { StatusIndicator().Pnl_Warning->setText(text); }

void StatusIndicator_ShowWarning(bool visible) { StatusIndicator().Pnl_Warning->setVisible(visible); }

void StatusIndicator_Show() { StatusIndicator().show(); }

void StatusIndicator_Close()
{
    // Unloading hides the window and leaves its deletion to the event loop, whereas
    // Reset_StatusIndicator deletes it at once.
    if (StatusIndicator_Loaded())
        Unload_StatusIndicator();
}

} // namespace calvex
