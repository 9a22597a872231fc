#include "engine/QoScaleList.h"

const std::array<QoScaleList::Row, QoScaleList::numScales> QoScaleList::scaleTable { {
    { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 },   // Chromatic
    { 0, 0, 2, 2, 4, 5, 5, 7, 7, 9, 9, 11 },    // Major
    { 0, 0, 1, 1, 4, 5, 5, 7, 7, 8, 8, 11 },    // Double Major
    { 0, 0, 2, 2, 3, 6, 6, 7, 7, 8, 8, 11 },    // Double Minor
    { 0, 0, 2, 3, 3, 5, 5, 7, 8, 8, 10, 10 },   // Natural Minor
    { 0, 0, 2, 3, 3, 5, 5, 7, 8, 8, 11, 11 },   // Harmonic Minor
    { 0, 0, 2, 3, 3, 5, 5, 7, 7, 9, 11, 11 },   // Melodic Minor
    { 0, 0, 2, 3, 3, 5, 5, 7, 7, 9, 10, 10 },   // Dorian
    { 0, 1, 1, 3, 3, 5, 5, 7, 8, 8, 10, 10 },   // Phrygian
    { 0, 0, 2, 2, 4, 4, 6, 7, 7, 9, 9, 11 },    // Lydian
    { 0, 0, 2, 2, 4, 5, 5, 7, 7, 9, 10, 10 },   // Mixolydian
    { 0, 0, 2, 2, 4, 4, 4, 7, 7, 9, 9, 9 },     // Major Pentatonic
    { 0, 0, 0, 3, 3, 5, 5, 7, 7, 7, 10, 10 },   // Minor Pentatonic
    { 0, 0, 2, 2, 4, 6, 6, 7, 7, 9, 9, 10 },    // Overtone
    { 0, 1, 1, 1, 4, 4, 6, 6, 7, 7, 10, 10 },   // Tritone
    { 0, 0, 2, 2, 4, 4, 6, 6, 8, 8, 10, 10 },   // Wholetone
    { 0, 1, 1, 3, 3, 4, 6, 6, 8, 8, 10, 10 },   // Altered
    { 0, 0, 0, 3, 3, 5, 6, 7, 7, 7, 10, 10 },   // Blues
    { 0, 1, 1, 4, 4, 5, 5, 7, 8, 8, 11, 11 },   // Flamenco
    { 0, 0, 2, 3, 3, 6, 6, 7, 8, 8, 10, 10 },   // Gipsy
    { 0, 1, 1, 5, 5, 5, 7, 7, 8, 8, 10, 10 },   // Insen
    { 0, 1, 1, 1, 5, 5, 6, 6, 6, 10, 10, 10 },  // Iwato
    { 0, 0, 4, 4, 4, 5, 5, 7, 7, 7, 11, 11 },   // Ryukyu
    { 0, 0, 2, 2, 4, 5, 6, 7, 7, 9, 9, 11 },    // Ichikosucho
    { 0, 0, 2, 3, 3, 5, 6, 6, 8, 9, 9, 11 },    // Octatonic w-h
    { 0, 1, 3, 3, 4, 6, 6, 7, 7, 9, 10, 10 },   // Octatonic h-w
} };

QoScaleList::QoScaleList() = default;
QoScaleList::~QoScaleList() = default;
