// How fast the player's screen reader speaks, as the game reckons it to
// know when a sentence has been said: the screen reader does not tell. The
// usual pace fits Orca's default voice (espeak-ng took 63 to 80 ms a
// character here); the player can choose a slower or a faster one. Kept in
// the user's settings, read and written only while a screen reader runs.
#pragma once

#include <chrono>

namespace quonder {

enum class SpeechPace { Slower, Usual, Faster };

std::chrono::milliseconds PerCharacter(SpeechPace pace);
SpeechPace LoadSpeechPace();
void SaveSpeechPace(SpeechPace pace);

// Whether the game says its sentences in its own voice where a speech
// server answers (the default), or hands them to the screen reader.
bool LoadOwnVoice();
void SaveOwnVoice(bool on);

}  // namespace quonder
