#pragma once

#include <array>
#include <vector>

// The built-in scale tables. Row s maps a note class k (semitones above the
// root, 0..11) to the note class it plays.
class QoScaleList
{
public:
    static constexpr int numScales = 26;
    using Row = std::array<int, 12>;

    QoScaleList();
    virtual ~QoScaleList();

    static const std::array<Row, numScales> scaleTable;

    // Filled from scaleTable by the handler's constructor.
    std::vector<Row> scales;
};
