#pragma once

#include "FakeBoxSet.h"
#include "Process.h"

// The routines over boxes that report every change of their text to them, as a window's do.
class ReportingProcess final : public zorvak::Process {
public:
    ReportingProcess(FakeBoxSet& boxes, zorvak::ByteFile& file)
        : Process(boxes, file)
        , m_boxes(boxes)
    {
        m_boxes.reportChange = [this](zorvak::BoxId box) { BoxChanged(box); };
    }
    ~ReportingProcess() { m_boxes.reportChange = nullptr; }
    ReportingProcess(const ReportingProcess&) = delete;
    ReportingProcess& operator=(const ReportingProcess&) = delete;

private:
    FakeBoxSet& m_boxes;
};
