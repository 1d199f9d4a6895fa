// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QStringView>

#include <array>

namespace store {

// The scripture file's 26 edition tables, one per reading window, in the windows' order. The
// statements put a table's name into SQL text, so each is a plain identifier.
inline constexpr std::array<QStringView, 26> editionTables{
    u"bible",          u"bible_hindi",           u"bible_china",        u"bible_french",       u"bible_italia",
    u"bible_belanda",  u"bible_verses_ckjv_sds", u"bible_jerman",       u"bible_spanyol",      u"bible_portugis",
    u"bible_vietnam",  u"bible_indonesia_tm",    u"bible_indonesia_tb", u"bible_rusia",        u"bible_arab",
    u"bible_afri",     u"bible_bengali",         u"bible_tibetan",      u"bible_cekoslowakia", u"bible_persian",
    u"bible_finland",  u"bible_gujarati",        u"bible_hausa",        u"bible_ibrani",       u"bible_haiti",
    u"bible_hungaria",
};

} // namespace store
