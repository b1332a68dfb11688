/*
 * Sets a meter bar to count from zero to meterBarSteps, drawing no text.
 */
#include "window-qt/MeterProgressBar.h"

MeterProgressBar::MeterProgressBar(QWidget* parent)
    : QProgressBar(parent)
{
    setRange(0, zorvak::meterBarSteps);
    setValue(0);
    setTextVisible(false);
}
