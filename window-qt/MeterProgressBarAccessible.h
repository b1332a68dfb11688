#pragma once

#include <QAccessibleWidget>

class MeterProgressBar;

// Tells screen readers a meter bar's value and its range, as the person sees them,
// rather than the finer steps the bar counts in inside.
class MeterProgressBarAccessible final : public QAccessibleWidget,
                                         public QAccessibleValueInterface {
public:
    explicit MeterProgressBarAccessible(MeterProgressBar* bar);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text t) const override;

    QVariant currentValue() const override;
    void setCurrentValue(const QVariant&) override {}
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override;

    // For QAccessible::installFactory.
    static QAccessibleInterface* create(const QString& className, QObject* object);

private:
    MeterProgressBar* bar() const;
};
