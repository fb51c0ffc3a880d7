#pragma once
#include "engine/Engine.h"

struct PlaySceneRefs;

/// The pause control in the HUD, the pause overlay (Resume, Title) and the
/// count-in label over the field, with the `PauseMenu` that drives them.
void BuildPauseOverlay(PlaySceneRefs& refs);
/// The title screen's question before the game is left, with its `LeaveConfirm`.
void BuildLeaveQuestion(Engine& e);

/// Esc or the back key as a front end passes it on: pauses a stage or resumes
/// it from the overlay; asks on the title before leaving. False when the
/// scene has no use for the key: the front end may end the run.
bool OnBackKey(Engine& e);
/// The window or page went to the background (false) or came back (true).
void OnInFront(Engine& e, bool inFront);
