// A second-generation configuration with a custom linearisation, the editor's range boxes that
// go with it, and the messages shown so far.
#pragma once

#include "core/default_texts.h"
#include "core/shared_state.h"
#include "curves/curve_state.h"
#include "custlin/editor_range.h"
#include "support/fakes.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace calvex::test {

class CustLinTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Init_Edition();
        Set_DefaultTexts();
        Init_SensorLimits();
        CurConf.TransType = 101;
        CurConf.LinType = 3;
        CurConf.InpType = InpTypeCode::MilliVolt;
        CurConf.CjcMode = 0;
        CurConf.EngMin = 0;
        CurConf.EngMax = 100;
        CurConf.InpMin = 0;
        CurConf.InpMax = 10;
        CurConf.OutMin = 4;
        CurConf.OutMax = 20;
        CurConf.EngUnit = 0;
        AppSettings.TemperatureUnit = 1;
        editor = {QStringLiteral("0"), QStringLiteral("100"), QStringLiteral("0"), QStringLiteral("10"),
                  QStringLiteral("0"), QStringLiteral("10")};
    }
    // A compensated custom thermocouple.
    static void MakeCustomTc(int cjcMode = 1)
    {
        CurConf.InpType = InpTypeCode::TcCustom;
        CurConf.CjcMode = static_cast<std::int16_t>(cjcMode);
    }
    static QStringList Shown() { return fakes().messages.texts(); }
    static void ClearShown() { fakes().messages.shown.clear(); }

    EditorRangeTexts editor;
};

} // namespace calvex::test
