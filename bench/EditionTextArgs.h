// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include "BenchEdition.h"

#include <benchmark/benchmark.h>

// A benchmark run once per kind of edition text, its argument naming the kind.
inline EditionText textOf(const benchmark::State& state)
{
    return static_cast<EditionText>(state.range(0));
}

inline void forEveryText(benchmark::internal::Benchmark* b)
{
    for (EditionText text :
         {EditionText::Ascii, EditionText::CurlyQuotes, EditionText::Sample, EditionText::Hindi, EditionText::Chinese})
        b->Arg(static_cast<int>(text));
    b->ArgName("text");
}
