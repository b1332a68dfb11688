/*
 * Gives screen readers a meter bar's value in the units a person reads, not in the steps the bar
 * counts in. The value, minimum and maximum come from MeterProgressBar's meterValue, low and high.
 * The create factory builds an interface only for MeterProgressBar widgets, and this same object
 * serves as the value interface.
 */
#include "window-qt/MeterProgressBarAccessible.h"

#include "window-qt/MeterProgressBar.h"

MeterProgressBarAccessible::MeterProgressBarAccessible(MeterProgressBar* bar)
    : QAccessibleWidget(bar, QAccessible::ProgressBar)
{
}

MeterProgressBar* MeterProgressBarAccessible::bar() const
{
    return static_cast<MeterProgressBar*>(widget());
}

void* MeterProgressBarAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // Returns this object as the value interface, so value queries reach the overrides below;
    // every other interface comes from the base.
    if (type == QAccessible::ValueInterface)
        return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString MeterProgressBarAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Value)
        return QString::number(bar()->meterValue());
    return QAccessibleWidget::text(t);
}

QVariant MeterProgressBarAccessible::currentValue() const
{
    return bar()->meterValue();
}

QVariant MeterProgressBarAccessible::maximumValue() const
{
    return bar()->high();
}

QVariant MeterProgressBarAccessible::minimumValue() const
{
    return bar()->low();
}

QVariant MeterProgressBarAccessible::minimumStepSize() const
{
    return 0.0F;
}

QAccessibleInterface* MeterProgressBarAccessible::create(const QString& className, QObject* object)
{
    // Any other class returns null, so Qt looks to its other factories or its own interfaces.
    if (className == QLatin1String("MeterProgressBar") && object && object->isWidgetType())
        return new MeterProgressBarAccessible(static_cast<MeterProgressBar*>(object));
    return nullptr;
}
