// The editor's file, export, database and custom-linearisation buttons.
#pragma once

#include <QString>
#include <functional>

namespace calvex {

class EditorFields;

// Hook: the editor's buttons open windows of custlin and the shell, which lie above the editor.
// Filled once at start-up; an empty entry does nothing.
struct EditConfButtonHooks {
    std::function<void()> Export_ToDatabase;   // the tool bar's Export: File > Export to database
    std::function<void()> Show_CustLinear;       // first-generation linearisation table (modal)
    std::function<void()> Show_EnterDatapairs;   // second-generation data pairs (modal)
    std::function<void()> Show_EnterPolynomials; // polynomials (modal)
};
EditConfButtonHooks& EditConfButtons();

// The settings key naming the program that shows the database file ("xdg-open" when not set).
inline constexpr char kDatabaseViewerKey[] = "DatabaseViewer";
QString Database_Viewer();

// A second-generation custom linearisation (LinType 3, or also 5 with alsoTransmitterLin) whose
// table is not defined yet: says so and returns true.
bool Refuse_MissingCustTable(bool alsoTransmitterLin);

// Save and Export refuse a second-generation custom linearisation (3) without its table.
void Cmd_Save_Click(EditorFields& f);
// Validates, then appends the configuration to the database file.
void Cmd_Export_Click(EditorFields& f);
void Cmd_Open_Click(EditorFields& f);
// Starts the database viewer on the database file (one argument, never a shell line) without
// waiting for it; a viewer that could not start, or that ends with an error (the desktop's opener
// finding no application for the file), is reported when that is known.
void Cmd_ViewDatabase_Click();
// Validates, then opens the data-pair window of the generation (a second-generation custom table
// whose input span is too small opens as well: its window is where it is corrected).
void Cmd_EnterDatapairs_Click(EditorFields& f);
// Validates, opens the polynomial window and validates again; when the range no longer validates,
// the range boxes show the sensor's whole range.
void Cmd_EnterPolynomial_Click(EditorFields& f);

} // namespace calvex
