#pragma once

// A point of the map in metres of the ground: x to the right, y downwards,
// (0, 0) at the centre of the paper.
struct CDbPoint
{
    double x = 0.0;
    double y = 0.0;

    friend bool operator==(const CDbPoint &, const CDbPoint &) = default;
};
