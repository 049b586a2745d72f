#pragma once

// Small helpers the builder window's files share for making and setting its controls.

#include "core/Processing.h"

#include <QCheckBox>
#include <QRect>
#include <QString>

namespace builder {

// A box ticked or unticked by code without running its click handler.
inline void setTicked(QCheckBox* box, bool ticked)
{
    const bool blocked = box->blockSignals(true);
    box->setChecked(ticked);
    box->blockSignals(blocked);
}

// Closes the busy window however the work inside ends.
class BusyWindow
{
public:
    explicit BusyWindow(const QString& text) { modUtility::ShowProcessingWindow(text); }
    ~BusyWindow() { modUtility::CloseProcessingWindow(); }
    BusyWindow(const BusyWindow&) = delete;
    BusyWindow& operator=(const BusyWindow&) = delete;
};

} // namespace builder
