#pragma once

#include "ShellCover.h"

// A shell whose cover a test sets, counting how often it was asked to look.
class ScriptedShellCover final : public ShellCover {
    Q_OBJECT
public:
    using ShellCover::ShellCover;

    bool covers() const override { return covered; }
    void look() override { ++looks; }

    void setCovers(bool value)
    {
        covered = value;
        emit changed();
    }

    bool covered = false;
    int looks = 0;
};
