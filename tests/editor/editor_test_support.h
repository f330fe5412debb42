// The editor's tests start from the English texts, this edition's model list and degC, with a
// fresh in-memory model of the window's controls.
#pragma once

#include "core/default_texts.h"
#include "core/display_format.h"
#include "core/shared_state.h"
#include "editor/edit_conf.h"
#include "editor/editor_fields.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace calvex::test {

class EditorTest : public testing::Test {
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale::c());
        Set_DefaultTexts();
        Init_Edition();
        Init_SensorLimits();
        AppSettings.TemperatureUnit = 1;
        f.windowVisible = false;
    }
    // Enables the ModelList entries of the given models (besides this edition's).
    static void enableModels(std::initializer_list<int> codes)
    {
        for (int code : codes)
            EditionStrings.ModelList[static_cast<std::size_t>(ModelIndexOfCode(code))].Enabled = -1;
    }
    // A configuration of a model with a Pt100 0..100 degC range, opened into the window.
    void open()
    {
        Clear_EditConfLists(f);
        Fill_EditConf(f);
    }
    // Chooses a list item as the user does.
    void choose(Ctl list, int index) { f.SetListIndex(list, index); }
    QStringList items(Ctl list) const
    {
        QStringList l;
        for (int i = 0; i < f.ListCount(list); ++i)
            l << f.ListItem(list, i);
        return l;
    }
    MemoryFields f;
};

} // namespace calvex::test
