// Polynomial rows typed into the editor's boxes, for the polynomial tests.
#pragma once

#include "custlin/polynomials.h"

namespace calvex::test {

struct Row {
    const char* low;
    const char* high;
    const char* p0;
    const char* p1;
    const char* p2 = "0";
    const char* p3 = "0";
};

inline void SetRow(PolyRowBoxes& r, const Row& v)
{
    r.LowLimit = QString::fromUtf8(v.low);
    r.HighLimit = QString::fromUtf8(v.high);
    const char* p[4] = {v.p0, v.p1, v.p2, v.p3};
    for (int j = 0; j < 4; ++j)
        r.Set_CoefficientText(j, QString::fromUtf8(p[j]));
}

inline PolyBoxes Sections(std::initializer_list<Row> rows)
{
    PolyBoxes b;
    int k = 0;
    for (const Row& r : rows)
        SetRow(b.Rows[static_cast<std::size_t>(k++)], r);
    b.NoOfPoly = k;
    return b;
}

// Cold-junction sections y = c + 0.04 x over -50..100.
inline void SetCjc(PolyBoxes& b, const char* c)
{
    SetRow(b.CJCRows[0], {"-50", "100", c, "0.04"});
    b.NoOfCJCPoly = 1;
}

} // namespace calvex::test

