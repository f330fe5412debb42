// The edited record and the published table ends as they stood before an OK check, so a check
// that fails part-way leaves both as they were.
#pragma once

#include "core/shared_state.h"
#include "curves/curve_state.h"
#include "custlin/editor_range.h"

namespace calvex {

class CustLinSnapshot {
public:
    CustLinSnapshot() : conf_(CurConf), ends_{LinInMin, LinInMax, LinEngMin, LinEngMax} {}
    void Restore() const
    {
        CurConf = conf_;
        LinInMin = ends_[0];
        LinInMax = ends_[1];
        LinEngMin = ends_[2];
        LinEngMax = ends_[3];
    }

    // The end of an OK check: on success the input range goes to `editor` and the linearisation
    // counts as entered (as polynomials when isPoly); on failure everything is put back.
    CheckResult Finish(const CheckResult& r, EditorRangeTexts& editor, const EditorRangeTexts& range,
                       bool isPoly) const
    {
        if (!r.ok) {
            Restore();
            return r;
        }
        editor = range;
        CurConf.CustLinIsPoly = isPoly ? -1 : 0;
        CustLinDefined = -1;
        return r;
    }

private:
    TransConfRecord conf_;
    float ends_[4];
};

} // namespace calvex
