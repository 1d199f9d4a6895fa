// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace import {

// The verse text of one stored verse of the Bible apps' module files, by the one verse-text rule:
// Strong's numbers, morphology, notes, cross references and headings are left out, words of
// emphasis, added words and the words of Jesus keep their text, line and paragraph breaks are
// white space, and nothing is added. nullopt with `problem` set when the markup is broken.

// MyBible: HTML-like tags, <S>1234</S>, <m>..</m>, <f>..</f>, <n>..</n>, <i>, <J>, <t>, <pb/>, <br/>.
std::optional<QString> myBibleVerseText(QStringView stored, QString* problem = nullptr);

// MySword: GBF-like tags, <WH1234>, <RF>note<Rf>, <TS>title<Ts> (or <TS1>..<Ts>), <FI>..<Fi>,
// <CM>, <CL>.
std::optional<QString> mySwordVerseText(QStringView stored, QString* problem = nullptr);

// e-Sword: RTF fragments, groups, control words, \'hh and \uN escapes; superscript (Strong's
// numbers with their morphology, {\cf11\super H7225 NCcSFC}, and note marks) and centred groups
// (headings, {\qc \b Title\par}) are left out.
std::optional<QString> eSwordVerseText(QStringView stored, QString* problem = nullptr);

} // namespace import
