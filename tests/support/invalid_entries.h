// Entries that keep the editor's configuration from validating, as a technician leaves them while
// retyping a box: each box is read back before the tag, so a tag typed as well is never reached
// by a reading back that stops at the first box that fails. With the checks of what a close or an
// exit then asks and keeps.
#pragma once

#include "core/file_commands.h"
#include "core/lang_tables.h"
#include "core/shared_state.h"
#include "editor/form_editconf.h"
#include "support/fakes.h"

#include <QApplication>
#include <QString>
#include <QTabWidget>
#include <vector>

#include <gtest/gtest.h>

namespace calvex::test {

struct InvalidEntry {
    const char* name;
    int model;       // 0: the model of the configuration given
    Ctl box;
    QString text;
    QString message; // what the validation says (its start for a message that names a bound)
    bool tagTyped;   // a new tag is typed in the tag box as well
};

// Built when called, from the language tables then in force. Each box is one the model shows
// (model 0 stands for the default configuration's, the first of the list).
inline std::vector<InvalidEntry> InvalidEntries()
{
    return {
        {"input minimum emptied", 0, Ctl::Txt_Min, QString(), LangErr[3], true},
        {"input minimum below the sensor", 0, Ctl::Txt_Min, QStringLiteral("-1000"), LangErr[2], true},
        {"input maximum not a number", 0, Ctl::Txt_Max, QStringLiteral("abc"), LangErr[4], true},
        {"sensor error emptied", 0, Ctl::Txt_AdjMin, QString(), LangMsg[6], true},
        {"filter time emptied", 101, Ctl::Txt_Fil, QString(), LangText[147], true},
        {"filter time too long", 101, Ctl::Txt_Fil, QStringLiteral("75"), LangText[146], true},
        {"input minimum emptied, nothing else", 0, Ctl::Txt_Min, QString(), LangErr[3], false},
    };
}

inline QString TypedTag() { return QStringLiteral("TT-NEW-7"); }

// CurConf and DefConf: base, of the entry's model.
inline void LoadEntryBase(const InvalidEntry& e, const TransConfRecord& base)
{
    CurConf = base;
    if (e.model != 0)
        CurConf.TransType = static_cast<std::int16_t>(e.model);
    DefConf = CurConf;
}

// In the open editor, filled from the entry's base: the entry made as the user makes it (the tag
// typed first, then the entry's tab shown and its box retyped), the window active.
inline void MakeEntry(FormEditConf& w, const InvalidEntry& e)
{
    QApplication::setActiveWindow(&w);
    // As loaded and shown, before the user's edits.
    ASSERT_TRUE(Get_EditConf(false));
    ASSERT_TRUE(Test_ConfUnchanged());
    if (e.tagTyped)
        w.SetText(Ctl::Txt_Tag, TypedTag());
    w.Tabs()->setCurrentIndex(CtlInfo(e.box).tab);
    w.SetText(e.box, e.text);
}

// What was asked: the save question with Cancel, then after Yes the entry's message with the
// focus in its box. Nothing was saved.
inline void ExpectAskedAsChange(const FormEditConf& w, const InvalidEntry& e, int answer)
{
    const QStringList texts = fakes().messages.texts();
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_EQ(texts[0], LangErr[69]);
    EXPECT_EQ(fakes().messages.shown[0].style, platform::YesNoCancel | platform::Question);
    if (answer == platform::AnsYes) {
        ASSERT_EQ(texts.size(), 2);
        EXPECT_TRUE(texts[1].startsWith(e.message)) << texts[1].toStdString();
        EXPECT_EQ(w.ActiveControl(), e.box);
    } else {
        EXPECT_EQ(texts.size(), 1);
    }
    EXPECT_TRUE(fakes().files.requests.empty());
}

// The editor still open, with the edits where the user left them.
inline void ExpectEditsKept(const FormEditConf& w, const InvalidEntry& e)
{
    ASSERT_TRUE(EditConf_Loaded());
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(EditConfOpen, -1);
    EXPECT_EQ(w.Text(e.box), e.text);
    if (e.tagTyped) {
        EXPECT_EQ(w.Text(Ctl::Txt_Tag).trimmed(), TypedTag());
    }
}

} // namespace calvex::test
