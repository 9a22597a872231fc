#include "engine/SeedableRandom.h"

SeedableRandom::SeedableRandom()
{
    random.setSeedRandomly();
}

void SeedableRandom::reseed() noexcept
{
    if (! fixed)
        random.setSeedRandomly();
}

void SeedableRandom::setFixedSeed (int64_t seed) noexcept
{
    fixed = true;
    random.setSeed (seed);
}

int SeedableRandom::nextInt (int maxValue) noexcept
{
    return maxValue > 0 ? random.nextInt (maxValue) : 0;
}

float SeedableRandom::nextFloat() noexcept
{
    return random.nextFloat();
}

bool SeedableRandom::nextBool() noexcept
{
    return random.nextBool();
}

uint32_t SeedableRandom::nextSeed() noexcept
{
    reseed();
    return (uint32_t) random.nextInt();
}
