/*
 * Fills one scoreboard row by writing the name and the three numbers, formatted as decimal text,
 * into its labels; a label that is not set is skipped.
 */
#include "account/ScoreElement.h"

#include <fmt/format.h>

using namespace platform;

namespace {

void set_text(const Ref<Label>& label, std::string text) {
  if (Label* l = label.get()) l->text = std::move(text);
}

}  // namespace

void ScoreElement::NewScoreElement(std::string _username, int _kills, int _deaths, int _xp) {
  set_text(usernameText, std::move(_username));
  set_text(killsText, fmt::format("{}", _kills));
  set_text(deathsText, fmt::format("{}", _deaths));
  set_text(xpText, fmt::format("{}", _xp));
}
