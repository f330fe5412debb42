// The printed pages of the custom-linearisation editors: the data-pair page (block diagram, pair
// table, cold-junction table) and the polynomial page (function box, section table, cold-junction
// block). Both print the editors' box texts as they stand; ranges, units and the model come from
// CurConf. Each copy is one document.
#pragma once

#include <QFont>
#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace calvex {

class form_EnterDatapairs;
class form_EnterPolynomials;

// The box texts of the data-pair editor: the rows in use (already sorted) and the seven
// cold-junction voltages.
struct DatapairPageTexts {
    std::vector<QString> x, y;
    std::array<QString, 7> cjc;
};

// One polynomial section as its boxes hold it.
struct PolyRowTexts {
    QString low, high, p0, p1, p2, p3;
};
struct PolynomialPageTexts {
    std::vector<PolyRowTexts> rows;    // the sections in use (1..8)
    std::vector<PolyRowTexts> cjcRows; // the cold-junction sections in use (1..4)
};

// ---- texts of the pages ----
// The process range of the block diagram (degF of a custom thermocouple as the widened value).
QString Datapair_ProcessRange();
QString Datapair_SensorRange();
QString Datapair_OutputRange();
// Model 101/103 as 101, 102/104 as 102, others none.
QString Datapair_ModelName();
// The cold-junction temperature of row k (0..6).
QString Datapair_CjcTemperature(int k);
// A range box as "0.0##" when it reads as a number, else unchanged.
QString Poly_RangeNumber(const QString& box);
// A coefficient box as its single value in "0.000E+00"; nothing when it is no number or does
// not fit a single.
std::optional<QString> Poly_CoefficientText(const QString& box);
// Whether every coefficient of the page can be printed; LangText[22] is shown when not.
bool Check_PolyCoefficients(const PolynomialPageTexts& texts);

// The pages; each ends its document and returns false when the printer failed. The data-pair
// page centres its texts with widths measured in the editor window's font.
bool Print_DatapairPage(const DatapairPageTexts& texts, const QFont& windowFont);
bool Print_PolynomialPage(const PolynomialPageTexts& texts);

// The Print buttons: printer dialog, then per copy prepare() (the sort; false stops silently)
// and the page of texts(). A printer failure ends the copies with one message.
void Print_DatapairCopies(const std::function<bool()>& prepare, const std::function<DatapairPageTexts()>& texts,
                          const QFont& windowFont);
void Print_PolynomialCopies(const std::function<PolynomialPageTexts()>& texts);

// The Print buttons of the two editor windows: the boxes in use as the window holds them (the
// data pairs sorted first, in the window).
void Print_DatapairWindow(form_EnterDatapairs& w);
void Print_PolynomialWindow(form_EnterPolynomials& w);

} // namespace calvex
