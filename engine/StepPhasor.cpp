#include "engine/StepPhasor.h"

StepPhasor::StepPhasor (bool forChainer)
    : notePairs { { { 0.5, 1.0 }, { 1.0, 1.5 }, { 0.5, 0.666667 }, { 1.0, 1.0 }, { 2.0, 1.5 }, { 1.0, 0.666667 },
                    { 2.0, 1.0 }, { 4.0, 1.5 }, { 2.0, 0.666667 }, { 4.0, 1.0 }, { 8.0, 1.5 }, { 4.0, 0.666667 },
                    { 8.0, 1.0 }, { 16.0, 1.5 }, { 8.0, 0.666667 }, { 16.0, 1.0 }, { 32.0, 1.5 }, { 16.0, 0.666667 },
                    { 32.0, 1.0 }, { 64.0, 1.5 }, { 16.0, 0.666667 }, { 64.0, 1.0 }, { 128.0, 1.0 }, { 256.0, 1.0 } } },
      rateDivisor (forChainer ? 4.0 : 1.0)
{
}

bool StepPhasor::render (double* output, int numSamples) noexcept
{
    bool wrapped = false;
    for (int i = 0; i < numSamples; ++i)
    {
        phase += increment;
        if (phase >= 1.0)
        {
            phase -= 1.0;
            wrapped = true;
        }
        if (output != nullptr)
            output[i] = phase;
    }
    return wrapped;
}
