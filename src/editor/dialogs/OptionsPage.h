#pragma once

#include <QWidget>

class CGrid;
class CPlotInfo;
class CTesmorDoc;
class SettingsStore;
class UiPrompter;

// What the pages of the options sheet work on: the sheet's copies of the
// document's plot settings and grid, and the settings store, which the pages
// write only when the sheet's OK applies them.
struct OptionsContext
{
    CTesmorDoc &doc;
    SettingsStore &store;
    UiPrompter &prompter;
    CPlotInfo &plot; // the sheet's copy
    CGrid &grid;     // the sheet's copy
};

// One page of the options sheet.
class COptionsPage : public QWidget
{
    Q_OBJECT
public:
    COptionsPage(OptionsContext &context, QWidget *parent) : QWidget(parent), m_ctx(context) {}
    // The sheet's OK: the page's controls into the copies and the store.
    virtual void Apply() = 0;

protected:
    OptionsContext &m_ctx;
};
