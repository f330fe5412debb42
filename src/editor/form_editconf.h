// form_EditConf: the configuration editor window. A child window of the main window with a
// tool strip, five tab pages and the controls of EditorFields; the window only maps those
// controls onto widgets and routes their events to the editor's logic.
#pragma once

#include "editor/editor_fields.h"

#include "core/file_commands.h"

#include <QWidget>
#include <functional>

class QTabWidget;

namespace calvex {

class FormEditConf final : public QWidget, public EditorFields {
    Q_OBJECT
public:
    explicit FormEditConf(QWidget* parent);
    ~FormEditConf() override;

    // Opening, after the window was created (steps that fill it and may show messages).
    void Form_Load();
    // Closing: the menus back, the save question, EditConfOpen := 0. Runs once, unless the user
    // chose to keep the window open (Stay: nothing changed).
    EditorCloseAnswer Form_Unload();

    QWidget* Widget(Ctl c) const { return w_[static_cast<int>(c)]; }
    QTabWidget* Tabs() const { return tab_; }

    // EditorFields.
    QString Text(Ctl c) const override;
    void SetText(Ctl c, const QString& text) override;
    void ListClear(Ctl c) override;
    void ListAdd(Ctl c, const QString& item, int itemData = 0) override;
    int ListCount(Ctl c) const override;
    QString ListItem(Ctl c, int i) const override;
    int ItemData(Ctl c, int i) const override;
    int ListIndex(Ctl c) const override;
    bool Value(Ctl c) const override;
    bool Visible(Ctl c) const override;
    void SetVisible(Ctl c, bool visible) override;
    bool Enabled(Ctl c) const override;
    void SetEnabled(Ctl c, bool enabled) override;
    bool Locked(Ctl c) const override;
    void SetLocked(Ctl c, bool locked) override;
    void SetLeftWidth(Ctl c, int left, int width) override;
    Ctl ActiveControl() const override;
    bool SetFocus(Ctl c) override;
    void SelectAll(Ctl c) override;
    int HelpContext(Ctl c) const override;
    void SetHelpContext(Ctl c, int context) override;
    int CurrentTab() const override;
    void SetCurrentTab(int tab) override;
    bool TabEnabled(int tab) const override;
    void SetTabEnabled(int tab, bool enabled) override;
    void SetTabCaption(int tab, const QString& caption) override;
    QString TabCaption(int tab) const override;
    bool WindowVisible() const override { return isVisible(); }
    void SetWindowCaption(const QString& caption) override { setWindowTitle(caption); }
    QString WindowCaption() const override { return windowTitle(); }

protected:
    void setListIndexOnly(Ctl c, int i) override;
    void setValueOnly(Ctl c, bool on) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void build();
    // Fits a panel's caption and the box SetLeftWidth placed in it.
    void layCaption(QWidget* panel);
    QWidget* container(const CtlDef& d) const;
    Ctl ctlOf(const QObject* o) const;
    void tabChanged(int index);

    QWidget* w_[kCtlCount] = {};
    QWidget* pages_[5] = {};
    QTabWidget* tab_ = nullptr;
    int previousTab_ = 0;
    bool unloaded_ = false;
    bool loading_ = false;
    bool inLeave_ = false;      // a leave check runs
    bool pendingFocus_ = false; // a leave check's focus-back is still to come
};

// The one editor window.
void Show_EditConf();                   // opens it (not modal) when it is not open, else brings it forward
bool EditConf_Loaded();
// Closes it when it is open, after its save question; Stay when the user kept it open (the
// caller then does not go on with whatever needed it closed).
EditorCloseAnswer Unload_EditConf();
FormEditConf* EditConf_Window();        // nullptr while it is not open
// The fields of the open window, for the hooks of the layers below; nullptr while none is open.
EditorFields* EditConf_Fields();
// Get_EditConf on the open window; with none open, on the fields of an editor filled from CurConf
// that is not shown.
bool Get_EditConf(bool ShowMsg);
// Fill_EditConf after a file was loaded (File > Open; the window's own load does the same): a
// record that counted as saved before the fill still counts as saved after it, DefConf taking
// what the fill and the read-back settle.
void Fill_EditConfKeepingSaved(EditorFields& f);

} // namespace calvex

namespace calvex {
// Fills the hooks through which the file commands and the configuration read reach the editor.
void Install_EditorHooks();
// Closes the editor window at once (start-of-run state).
void Reset_EditorState();
} // namespace calvex
