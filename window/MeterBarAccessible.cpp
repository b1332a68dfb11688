/*
 * Presents a MeterBar to screen readers as a progress bar whose value, bounds and value text are
 * read from the bar's meter value and its low and high limits. create is the factory that
 * frmEditor installs, so that Qt builds this interface for each MeterBar widget.
 */
#include "MeterBarAccessible.h"

#include "MeterBar.h"

MeterBarAccessible::MeterBarAccessible(MeterBar* bar)
    : QAccessibleWidget(bar, QAccessible::ProgressBar)
{
}

MeterBar* MeterBarAccessible::bar() const
{
    return static_cast<MeterBar*>(widget());
}

void* MeterBarAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // Only the value interface is added here, which lets readers query the current, minimum and
    // maximum values; any other type gets the widget's defaults.
    if (type == QAccessible::ValueInterface)
        return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString MeterBarAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Value)
        return QString::number(bar()->meterValue());
    return QAccessibleWidget::text(t);
}

QVariant MeterBarAccessible::currentValue() const
{
    return bar()->meterValue();
}

QVariant MeterBarAccessible::maximumValue() const
{
    return bar()->high();
}

QVariant MeterBarAccessible::minimumValue() const
{
    return bar()->low();
}

QVariant MeterBarAccessible::minimumStepSize() const
{
    return 0.0F;
}

QAccessibleInterface* MeterBarAccessible::create(const QString& className, QObject* object)
{
    // Returning null for any other class leaves the object to the next factory or to Qt's default.
    if (className == QLatin1String("MeterBar") && object && object->isWidgetType())
        return new MeterBarAccessible(static_cast<MeterBar*>(object));
    return nullptr;
}
