/*
 * Implements printing through PageCanvas documents. PrinterObject draws at a current position: it
 * opens a canvas from the installed PrintTarget on its first drawing call and closes it in EndDoc
 * or KillDoc. The Qt target shares one QPrinter between its canvases and the printer dialog, and
 * when a PDF output path is set, each document of a job goes to a file of its own. The recording
 * target instead keeps each document's operations, so that its texts, text positions and lines can
 * be queried afterwards. StartJob resets the document count that numbers those files.
 */
#include "platform/printer.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <cmath>

namespace calvex::platform {
namespace {

QString& pdfOutputStore()
{
    static QString path;
    return path;
}

// The file of the n-th copy (from 1): the first copy takes the name as given, the others a
// number before the suffix, so that no copy overwrites another.
QString copyFileName(const QString& path, int n)
{
    if (n <= 1)
        return path;
    // For example, copy 3 of "out/report.pdf" becomes "out/report-3.pdf", and copy 3 of
    // "out/report" becomes "out/report-3".
    const QFileInfo info(path);
    const QString suffix = info.suffix();
    const QString base = suffix.isEmpty() ? path : path.left(path.size() - suffix.size() - 1);
    return suffix.isEmpty() ? QStringLiteral("%1-%2").arg(base).arg(n)
                            : QStringLiteral("%1-%2.%3").arg(base).arg(n).arg(suffix);
}

QFont qtFont(const PrintFont& f)
{
    QFont font(f.name);
    // Twips are the painter's unit: a point is 20 twips. Pixel sizes keep the text the same size
    // on every printer resolution; without shaping the glyphs stay plain text in a PDF.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(f.size * 20.0))));
    font.setBold(f.bold);
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

class QtCanvas final : public PageCanvas {
public:
    QtCanvas(QPrinter& printer, QString pdfPath) : printer_(printer), pdfPath_(std::move(pdfPath)) {}
    // A canvas destroyed while its painter is still active is aborted, which also removes a
    // half-written PDF file.
    ~QtCanvas() override
    {
        if (painter_.isActive())
            Abort();
    }

    bool Begin(int orientation) override
    {
        // The pages of this program are laid out for one orientation; what the dialog chose
        // does not turn them.
        printer_.setPageOrientation(orientation == kLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        printer_.setCopyCount(1);
        // An empty path prints to the printer the dialog chose; otherwise this canvas writes its
        // own PDF file, overriding the output the dialog set.
        if (!pdfPath_.isEmpty()) {
            printer_.setOutputFormat(QPrinter::PdfFormat);
            printer_.setOutputFileName(pdfPath_);
        }
        if (!painter_.begin(&printer_)) {
            error_ = pdfPath_.isEmpty() ? QStringLiteral("The printer could not start the page.")
                                        : QStringLiteral("The file %1 could not be written.").arg(pdfPath_);
            return false;
        }
        // scale_ is device pixels per twip (the resolution divided by twips per inch), so every
        // coordinate given to Text, Line and Box is in twips.
        scale_ = printer_.resolution() / kTwipsPerInch;
        painter_.scale(scale_, scale_);
        painter_.setRenderHint(QPainter::Antialiasing, false);
        return true;
    }

    void Text(double x, double y, const QString& text, const PrintFont& font) override
    {
        painter_.setFont(qtFont(font));
        painter_.setPen(QPen(Qt::black));
        // The huge rectangle together with TextDontClip only anchors the text's top-left corner at
        // (x, y); nothing is wrapped or cut off.
        painter_.drawText(QRectF(x, y, 1.0e6, 1.0e6), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
    }

    void Line(double x1, double y1, double x2, double y2, int width, LineStyle style) override
    {
        painter_.setPen(pen(width, style));
        painter_.drawLine(QLineF(x1, y1, x2, y2));
    }

    void Box(double x1, double y1, double x2, double y2, int width, LineStyle style, const QColor& fill,
             FillMode fillStyle) override
    {
        painter_.setPen(pen(width, style));
        // Only FillMode::Solid fills the box, and the brush is cleared again afterwards so that
        // the painter is left without one.
        painter_.setBrush(fillStyle == FillMode::Solid ? QBrush(fill) : QBrush(Qt::NoBrush));
        painter_.drawRect(QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized());
        painter_.setBrush(Qt::NoBrush);
    }

    // The page size is read from the QPrinter in inches and converted to twips, to match the
    // painter's scale.
    double Width() const override { return printer_.pageRect(QPrinter::Inch).width() * kTwipsPerInch; }
    double Height() const override { return printer_.pageRect(QPrinter::Inch).height() * kTwipsPerInch; }

    bool End() override
    {
        if (!painter_.end()) {
            error_ = pdfPath_.isEmpty() ? QStringLiteral("The printer did not accept the page.")
                                        : QStringLiteral("The file %1 could not be written.").arg(pdfPath_);
            return false;
        }
        return true;
    }

    void Abort() override
    {
        if (!painter_.isActive())
            return;
        // abort discards the printer job before end is called, and a PDF that was being written is
        // deleted so that no partial file remains.
        printer_.abort();
        painter_.end();
        if (!pdfPath_.isEmpty())
            QFile::remove(pdfPath_);
    }

    QString ErrorText() const override { return error_; }

private:
    QPen pen(int width, LineStyle style) const
    {
        // The width is given in printer pixels.
        QPen p(Qt::black);
        // Dividing by scale_ turns printer pixels into twips; for example, width 3 at a scale of
        // 0.5 gives a 6-twip pen, and a width below 1 counts as 1.
        p.setWidthF(std::max(1, width) / scale_);
        p.setStyle(style == LineStyle::Dot ? Qt::DotLine : Qt::SolidLine);
        return p;
    }

    QPrinter& printer_;
    QString pdfPath_;
    QPainter painter_;
    double scale_ = 1.0;
    QString error_;
};

class QtPrintTarget final : public PrintTarget {
public:
    std::unique_ptr<PageCanvas> NewDocument() override
    {
        ++documents_;
        // documents_ is raised first, so the first document of a job keeps the path unchanged and
        // the later ones get numbered names.
        const QString pdf = pdfOutputStore().isEmpty() ? QString() : copyFileName(pdfOutputStore(), documents_);
        return std::make_unique<QtCanvas>(printer(), pdf);
    }
    // Without this call the numbering continues from the previous job; for example, after a
    // one-document job, the next job's first PDF would end in -2.
    void StartJob() override { documents_ = 0; }
    double PageWidth() const override { return printer().pageRect(QPrinter::Inch).width() * kTwipsPerInch; }
    double PageHeight() const override { return printer().pageRect(QPrinter::Inch).height() * kTwipsPerInch; }

    QPrinter& printer() const
    {
        if (!printer_) {
            // The QPrinter is created on first use, in portrait, and shared by the dialog and
            // every canvas, so the dialog's choices carry into printing.
            printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
            printer_->setPageOrientation(QPageLayout::Portrait);
        }
        return *printer_;
    }

private:
    mutable std::unique_ptr<QPrinter> printer_;
    int documents_ = 0;
};

QtPrintTarget& qtTarget()
{
    static QtPrintTarget target;
    return target;
}

class QtPrinterDialog final : public PrinterDialog {
public:
    std::optional<int> ShowPrinter() override
    {
        QPrinter& printer = qtTarget().printer();
        // A PDF path from the settings preselects file output; programFile_ remembers that the
        // program set it, so only that name is cleared when the setting goes away, never a name
        // the user typed.
        if (!PdfOutput().isEmpty()) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(PdfOutput());
            programFile_ = PdfOutput();
        } else if (!programFile_.isEmpty()) {
            // The settings no longer name a file: back to the printer.
            printer.setOutputFileName(QString());
            programFile_.clear();
        }
        printer.setCopyCount(1);
        QPrintDialog dialog(&printer, QApplication::activeWindow());
        dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
        dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        // The program prints each copy as a document of its own.
        const int copies = printer.copyCount();
        // The chosen count is returned and the printer set back to 1, so the caller prints the
        // document that many times.
        printer.setCopyCount(1);
        return copies;
    }

private:
    QString programFile_; // the file the settings put into the dialog
};

class QtTextMeasure final : public TextMeasure {
public:
    double TextWidth(const QString& text, const QFont& font) override
    {
        const QFontMetricsF metrics(font);
        // Without a GUI application or a primary screen, 96 dpi is assumed; the advance in screen
        // pixels is converted to twips.
        double dpi = 96.0;
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) && QGuiApplication::primaryScreen())
            dpi = QGuiApplication::primaryScreen()->logicalDotsPerInchX();
        return metrics.horizontalAdvance(text) * kTwipsPerInch / dpi;
    }
};

PrintServices makeQtPrintServices()
{
    static QtPrinterDialog dialog;
    static QtTextMeasure measure;
    return PrintServices{&qtTarget(), &dialog, &measure};
}

// ---- recording back end ----

class RecordingCanvas final : public PageCanvas {
public:
    RecordingCanvas(RecordingPrintTarget& target, std::size_t index) : target_(target), index_(index) {}

    bool Begin(int orientation) override
    {
        // The orientation is recorded before the failure check, so a failed Begin still shows what
        // was requested.
        doc().orientation = orientation;
        // failBegin and failEnd make Begin and End fail as the Qt canvas can, each leaving an
        // error text.
        if (target_.failBegin) {
            error_ = QStringLiteral("The printer could not start the page.");
            return false;
        }
        return true;
    }
    void Text(double x, double y, const QString& text, const PrintFont& font) override
    {
        PrintOp op;
        op.kind = PrintOp::Text;
        op.x = x;
        op.y = y;
        op.text = text;
        op.font = font;
        doc().ops.push_back(op);
    }
    void Line(double x1, double y1, double x2, double y2, int width, LineStyle style) override
    {
        doc().ops.push_back(shape(PrintOp::Line, x1, y1, x2, y2, width, style));
    }
    void Box(double x1, double y1, double x2, double y2, int width, LineStyle style, const QColor& fill,
             FillMode fillStyle) override
    {
        PrintOp op = shape(PrintOp::Box, x1, y1, x2, y2, width, style);
        op.fill = fill;
        op.fillStyle = fillStyle;
        doc().ops.push_back(op);
    }
    double Width() const override { return target_.pageWidth; }
    double Height() const override { return target_.pageHeight; }
    bool End() override
    {
        if (target_.failEnd) {
            error_ = QStringLiteral("The document could not be written.");
            // A failed End marks the document aborted and never ended, so printed() leaves it out.
            doc().aborted = true;
            return false;
        }
        doc().ended = true;
        return true;
    }
    void Abort() override { doc().aborted = true; }
    QString ErrorText() const override { return error_; }

private:
    static PrintOp shape(PrintOp::Kind kind, double x1, double y1, double x2, double y2, int width, LineStyle style)
    {
        PrintOp op;
        op.kind = kind;
        op.x = x1;
        op.y = y1;
        op.x2 = x2;
        op.y2 = y2;
        op.width = width;
        op.style = style;
        return op;
    }
    RecordedDocument& doc() { return target_.documents[index_]; }
    RecordingPrintTarget& target_;
    std::size_t index_;
    QString error_;
};

} // namespace

PrintServices& printServices()
{
    static PrintServices current = makeQtPrintServices();
    return current;
}

void InstallQtPrintServices() { printServices() = makeQtPrintServices(); }

void SetPdfOutput(const QString& path) { pdfOutputStore() = path; }
QString PdfOutput() { return pdfOutputStore(); }

// ---- printer object ----

PageCanvas* PrinterObject::canvas()
{
    // After a failed Begin, every drawing call is skipped until EndDoc or KillDoc clears failed_,
    // instead of a new document being opened on each call.
    if (failed_)
        return nullptr;
    if (!canvas_) {
        canvas_ = printServices().target->NewDocument();
        if (!canvas_->Begin(Orientation)) {
            error_ = canvas_->ErrorText();
            canvas_->Abort();
            canvas_.reset();
            failed_ = true;
            return nullptr;
        }
    }
    return canvas_.get();
}

void PrinterObject::Print(const QString& text)
{
    if (PageCanvas* c = canvas())
        c->Text(CurrentX, CurrentY, text, Font());
    CurrentX = 0;
    CurrentY += FontSize * 20.0 * 1.2;
}

void PrinterObject::Line(double x1, double y1, double x2, double y2)
{
    if (PageCanvas* c = canvas())
        c->Line(x1, y1, x2, y2, DrawWidth, DrawStyle);
    CurrentX = x2;
    CurrentY = y2;
}

void PrinterObject::Box(double x1, double y1, double x2, double y2)
{
    if (PageCanvas* c = canvas())
        c->Box(x1, y1, x2, y2, DrawWidth, DrawStyle, FillColor, FillStyle);
    CurrentX = x2;
    CurrentY = y2;
}

double PrinterObject::ScaleWidth() const
{
    // Before anything is drawn the size comes from the target, so a layout can be measured without
    // opening a document.
    return canvas_ ? canvas_->Width() : printServices().target->PageWidth();
}

double PrinterObject::ScaleHeight() const
{
    return canvas_ ? canvas_->Height() : printServices().target->PageHeight();
}

bool PrinterObject::EndDoc()
{
    // A document with nothing drawn yet still prints its (empty) page.
    PageCanvas* c = canvas();
    // When canvas() fails here, ok stays false and error_ already holds the reason that canvas()
    // stored.
    bool ok = false;
    if (c) {
        ok = c->End();
        if (!ok) {
            error_ = c->ErrorText();
            c->Abort();
        }
    }
    canvas_.reset();
    failed_ = false;
    CurrentX = 0;
    CurrentY = 0;
    return ok;
}

void PrinterObject::KillDoc()
{
    if (canvas_)
        canvas_->Abort();
    canvas_.reset();
    failed_ = false;
    CurrentX = 0;
    CurrentY = 0;
}

void PrinterObject::Reset()
{
    KillDoc();
    *this = PrinterObject{};
}

PrinterObject& Printer()
{
    static PrinterObject printer;
    return printer;
}

void Reset_PrinterState() { Printer().Reset(); }

// ---- recording target ----

std::unique_ptr<PageCanvas> RecordingPrintTarget::NewDocument()
{
    // Each new document is appended and its canvas keeps the index, so canvases write into the
    // documents in the order they were created.
    documents.emplace_back();
    return std::make_unique<RecordingCanvas>(*this, documents.size() - 1);
}

std::vector<const RecordedDocument*> RecordingPrintTarget::printed() const
{
    std::vector<const RecordedDocument*> out;
    for (const RecordedDocument& d : documents) {
        // Only documents whose End succeeded count as printed; aborted documents and those still
        // open are left out.
        if (d.ended)
            out.push_back(&d);
    }
    return out;
}

QStringList RecordedDocument::texts() const
{
    QStringList out;
    for (const PrintOp& op : ops) {
        if (op.kind == PrintOp::Text)
            out << op.text;
    }
    return out;
}

const PrintOp* RecordedDocument::textAt(double x, double y) const
{
    for (const PrintOp& op : ops) {
        // Positions are compared exactly, so callers must pass the same coordinates the drawing
        // used; the first match is returned.
        if (op.kind == PrintOp::Text && op.x == x && op.y == y)
            return &op;
    }
    return nullptr;
}

std::vector<PrintOp> RecordedDocument::linesOf(int width, LineStyle style) const
{
    std::vector<PrintOp> out;
    for (const PrintOp& op : ops) {
        if (op.kind == PrintOp::Line && op.width == width && op.style == style)
            out.push_back(op);
    }
    return out;
}

} // namespace calvex::platform
