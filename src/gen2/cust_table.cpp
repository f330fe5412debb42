#include "gen2/cust_table.h"

#include "core/shared_state.h"

#include <algorithm>
#include <cstddef>

namespace calvex {

float SignalAtMaxRaw = 0;

namespace {

// Number of pairs that can be used: the stored count, at most the size of the arrays.
std::size_t PairCount(const TransConfRecord& c)
{
    return std::min<std::size_t>(c.CustNoOfPairs, c.CustX.size());
}

// Slope of the segment from pair i to pair j. A segment of zero width (repeated X, as in a
// cleared table) has no slope; it counts as flat so the value stays that of its start.
float Slope(const TransConfRecord& c, std::size_t i, std::size_t j)
{
    const float dx = c.CustX[j] - c.CustX[i];
    if (dx == 0.0f)
        return 0.0f;
    return (c.CustY[j] - c.CustY[i]) / dx;
}

double Interp(const TransConfRecord& c, float x)
{
    const std::size_t n = PairCount(c);
    if (n == 0)
        return 0.0; // no table: no signal
    if (n == 1)
        return static_cast<double>(1000.0f * c.CustY[0]);
    float value;
    if (x <= c.CustX[0]) {
        value = c.CustY[0] + (x - c.CustX[0]) * Slope(c, 0, 1);
    } else if (x >= c.CustX[n - 1]) {
        value = c.CustY[n - 1] + (x - c.CustX[n - 1]) * Slope(c, n - 2, n - 1);
    } else {
        // The first segment that holds x; a table whose X do not rise may hold it in none, and
        // the search then ends on the last segment.
        std::size_t k = 1;
        while (k < n - 1 && !(c.CustX[k - 1] <= x && x <= c.CustX[k]))
            ++k;
        value = c.CustY[k - 1] + (x - c.CustX[k - 1]) * Slope(c, k - 1, k);
    }
    return static_cast<double>(1000.0f * value);
}

bool IsLoadedType(int inpType, bool withNi120)
{
    if (inpType >= 0 && inpType <= 2)
        return true;
    if (inpType < 18 || inpType > 29)
        return false;
    return inpType != 22 || withNi120;
}

double LoadCorr(float v, bool apply, int inpType, bool withNi120)
{
    if (!apply || !IsLoadedType(inpType, withNi120))
        return v;
    const float b = SignalAtMaxRaw;
    if (b < 400.0f)
        return v;
    double a;
    double c;
    if (b < 800.0f) {
        a = 800.0;
        c = 1500000.0;
    } else if (b < 1600.0f) {
        a = 1600.0;
        c = 1000000.0;
    } else if (b < 3200.0f) {
        a = 1600.0;
        c = 900000.0;
    } else {
        return 0.0; // beyond the input stage: the range encoder refuses it
    }
    const double s = v;
    return s * (1.0 - s / c) / (1.0 - a / c);
}

} // namespace

void Get_CustLinEnds()
{
    const TransConfRecord& c = CurConf;
    const std::size_t n = PairCount(c);
    if (TransTypeCode::IsGen2(c.TransType) && (c.LinType == 3 || c.LinType == 5) && n > 0) {
        CustLinDefined = -1;
        LinInMin = c.CustY[0];
        LinInMax = c.CustY[n - 1];
        LinEngMin = c.CustX[0];
        LinEngMax = c.CustX[n - 1];
    } else {
        CustLinDefined = 0;
    }
}

double Interp_CustTable(float T) { return Interp(CurConf, T); }

double Interp_CustTableRead(float T) { return Interp(TransConf, T); }

double Calc_InputLoadCorr(float V, bool ApplyLoadCorr)
{
    return LoadCorr(V, ApplyLoadCorr, CurConf.InpType, false);
}

double Calc_InputLoadCorrRead(float V, bool ApplyLoadCorr)
{
    return LoadCorr(V, ApplyLoadCorr, TransConf.InpType, true);
}

void Clear_CustTables()
{
    TransConfRecord& c = CurConf;
    c.CustNoOfPairs = 40;
    c.CustNoOfPoly = 8;
    c.CustNoOfCJCPoly = 4;
    std::fill_n(c.CustY.begin(), 41, 0.0f);
    std::fill_n(c.CustX.begin(), 41, 0.0f);
    std::fill_n(c.CustCJC.begin(), 8, 0.0f);
    std::fill_n(c.CustPoly.begin(), 9, CustPolyRec{});
    std::fill_n(c.CustCJCPoly.begin(), 4, CustPolyRec{});
}

void Reset_CustTableState() { SignalAtMaxRaw = 0; }

} // namespace calvex
