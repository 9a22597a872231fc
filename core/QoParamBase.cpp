#include "core/QoParamBase.h"

QoParamBase::QoParamBase() = default;

QoParamBase::~QoParamBase() = default;

void QoParamBase::createParameters()
{
    jassert (valueTreeState != nullptr);
    parameterIds.clearQuick();

    for (int i = 0; i < ParameterDefinitionTable::numParameters; ++i)
    {
        const auto& id = parameterTable.getId (i);
        const auto& name = parameterTable.getName (i);
        const auto attributes = juce::AudioProcessorValueTreeStateParameterAttributes()
                                    .withLabel (name)
                                    .withMeta (parameterTable.metaParameters.contains (i))
                                    .withAutomatable (! parameterTable.nonAutomatable.contains (i))
                                    .withDiscrete (false)
                                    .withBoolean (false)
                                    .withCategory (juce::AudioProcessorParameter::genericParameter);

        valueTreeState->createAndAddParameter (std::make_unique<juce::AudioProcessorValueTreeState::Parameter> (
            juce::ParameterID { id }, name, parameterTable.getRange (i), parameterTable.getDefault (i), attributes));
        valueTreeState->addParameterListener (id, this);
        parameterIds.add (id);
        parameterChanged (id, parameterTable.getDefault (i));
    }

    valueTreeState->state = juce::ValueTree ("QOKTR2");
}

void QoParamBase::setParameterByIndex (int index, float plainValue)
{
    if (valueTreeState == nullptr || ! juce::isPositiveAndBelow (index, parameterIds.size()))
        return;

    if (auto* parameter = valueTreeState->getParameter (parameterIds[index]))
    {
        const auto& range = parameter->getNormalisableRange();
        parameter->setValueNotifyingHost (range.convertTo0to1 (plainValue));
    }
}

float QoParamBase::getParameterValue (int index) const
{
    if (valueTreeState == nullptr || ! juce::isPositiveAndBelow (index, parameterIds.size()))
        return 0.0f;

    if (auto* value = valueTreeState->getRawParameterValue (parameterIds[index]))
        return value->load();

    return 0.0f;
}

void QoParamBase::resetAllParameters()
{
    const juce::ScopedLock sl (parameterLock);
    for (int i = 0; i < ParameterDefinitionTable::numParameters; ++i)
        setParameterByIndex (i, parameterTable.getDefault (i));
}
