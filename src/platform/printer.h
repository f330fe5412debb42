// Printing. Pages are laid out in twips (1440 per inch) from the top-left corner of the
// printable area. One program-wide printer object keeps its drawing state between documents
// (orientation, font, current position, line width and style, fill) and draws each document on
// a canvas that the print target in force makes: the Qt target prints through QPrinter (or into
// a PDF file), the recording target keeps every operation for tests and previews.
//
// A document starts with its first drawing operation and ends with EndDoc() or KillDoc().
// When the target cannot start the page, every further operation of that document is ignored
// and EndDoc() reports the failure, so a print-out never needs to test each step.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace calvex::platform {

constexpr double kTwipsPerInch = 1440.0;
constexpr int kPortrait = 1;
constexpr int kLandscape = 2;

// The pen of lines and box outlines, and how boxes are filled.
enum class LineStyle { Solid = 0, Dot = 2 };
enum class FillMode { Solid = 0, Transparent = 1 };

struct PrintFont {
    QString name = QStringLiteral("Arial");
    double size = 10; // points
    bool bold = false;
    bool operator==(const PrintFont&) const = default;
};

// One document on its way to a printer or a file.
class PageCanvas {
public:
    virtual ~PageCanvas() = default;
    // Starts the document and its page; false (with ErrorText) when the page cannot start.
    virtual bool Begin(int orientation) = 0;
    // A text whose top-left corner is at (x, y).
    virtual void Text(double x, double y, const QString& text, const PrintFont& font) = 0;
    // Pen width in printer pixels.
    virtual void Line(double x1, double y1, double x2, double y2, int width, LineStyle style) = 0;
    // A rectangle outlined with the pen, filled with the colour when the fill style is solid.
    virtual void Box(double x1, double y1, double x2, double y2, int width, LineStyle style,
                     const QColor& fill, FillMode fillStyle) = 0;
    // The printable area in twips.
    virtual double Width() const = 0;
    virtual double Height() const = 0;
    // Finishes the document and hands it over; false (with ErrorText) when it could not be written.
    virtual bool End() = 0;
    // Throws the document away.
    virtual void Abort() = 0;
    virtual QString ErrorText() const = 0;
};

// Where documents go: makes the canvas of each new document.
class PrintTarget {
public:
    virtual ~PrintTarget() = default;
    virtual std::unique_ptr<PageCanvas> NewDocument() = 0;
    // A print command starts: the documents that follow are its copies.
    virtual void StartJob() {}
    // The printable area of the next document in twips (known before it starts).
    virtual double PageWidth() const = 0;
    virtual double PageHeight() const = 0;
};

// The printer dialog: chooses the printer of the target in force and the number of copies.
class PrinterDialog {
public:
    virtual ~PrinterDialog() = default;
    // The copies chosen (the program prints them one document each), or nothing after Cancel.
    virtual std::optional<int> ShowPrinter() = 0;
};

// The width of a text in twips as a window shows it in its font (for centring printed texts).
class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    virtual double TextWidth(const QString& text, const QFont& font) = 0;
};

struct PrintServices {
    PrintTarget* target = nullptr;
    PrinterDialog* dialog = nullptr;
    TextMeasure* measure = nullptr;
};
// The print services in force; the Qt implementations until others are installed.
PrintServices& printServices();
void InstallQtPrintServices();

// Sends the documents of the Qt target into a PDF file instead of a printer (empty: the printer
// chosen in the dialog). The second and later copies of one command go to numbered files.
void SetPdfOutput(const QString& path);
QString PdfOutput();

// ---- the program-wide printer object -----------------------------------------------------------

class PrinterObject {
public:
    // Drawing state; it lasts from one document to the next.
    int Orientation = kPortrait;
    QString FontName = QStringLiteral("Arial");
    double FontSize = 10;
    bool FontBold = false;
    double CurrentX = 0;
    double CurrentY = 0;
    int DrawWidth = 1;
    LineStyle DrawStyle = LineStyle::Solid;
    QColor FillColor = Qt::black;
    FillMode FillStyle = FillMode::Transparent;

    // A text at the current position; afterwards the position stands at the start of the next
    // line (x 0, y one line height further down).
    void Print(const QString& text);
    // A line with the pen in force; the current position moves to its end.
    void Line(double x1, double y1, double x2, double y2);
    // A rectangle with the pen and the fill in force; the current position moves to (x2, y2).
    void Box(double x1, double y1, double x2, double y2);
    // The printable area in twips.
    double ScaleWidth() const;
    double ScaleHeight() const;
    // Ends the document and sends it. False when the document failed (the page could not start
    // or the output could not be written): nothing was printed and the document is gone.
    bool EndDoc();
    // Throws the open document away (nothing is printed).
    void KillDoc();
    // Whether a document is open, and whether it has failed.
    bool DocOpen() const { return canvas_ != nullptr || failed_; }
    bool Failed() const { return failed_; }
    // The reason of the last failure.
    QString ErrorText() const { return error_; }

    PrintFont Font() const { return PrintFont{FontName, FontSize, FontBold}; }
    // Back to the start-of-run state; an open document is thrown away.
    void Reset();

private:
    PageCanvas* canvas(); // the open document's canvas, starting it when needed; null after a failure
    std::unique_ptr<PageCanvas> canvas_;
    bool failed_ = false;
    QString error_;
};

PrinterObject& Printer();
// Start-of-run state of the printer object.
void Reset_PrinterState();

// ---- the recording back end ----------------------------------------------------------------------

// One recorded operation.
struct PrintOp {
    enum Kind { Text, Line, Box } kind = Text;
    double x = 0, y = 0, x2 = 0, y2 = 0;
    QString text;
    PrintFont font;
    int width = 1;
    LineStyle style = LineStyle::Solid;
    QColor fill;
    FillMode fillStyle = FillMode::Transparent;
};

struct RecordedDocument {
    int orientation = kPortrait;
    std::vector<PrintOp> ops;
    bool ended = false;   // EndDoc reached it
    bool aborted = false; // thrown away
    // The texts in the order printed; the first text at (x, y), or nullptr.
    QStringList texts() const;
    const PrintOp* textAt(double x, double y) const;
    std::vector<PrintOp> linesOf(int width, platform::LineStyle style) const;
};

// A target that keeps every document it was given; failures on demand.
class RecordingPrintTarget final : public PrintTarget {
public:
    std::unique_ptr<PageCanvas> NewDocument() override;
    void StartJob() override { ++jobs; }
    double PageWidth() const override { return pageWidth; }
    double PageHeight() const override { return pageHeight; }

    double pageWidth = 11000;  // about an A4 page less the margins
    double pageHeight = 15900;
    bool failBegin = false;     // every new page fails to start
    bool failEnd = false;       // every document fails when it is ended
    std::vector<RecordedDocument> documents;
    int jobs = 0;
    // The documents that were ended successfully.
    std::vector<const RecordedDocument*> printed() const;
};

} // namespace calvex::platform
