#pragma once
#include "engine/Engine.h"

#include <functional>
#include <span>

struct PlaySceneRefs;
class PauseMenu;

/// The pause control in the HUD, the pause overlay (Resume, Title) and the
/// count-in label over the field, with the `PauseMenu` that drives them.
PauseMenu& BuildPauseOverlay(PlaySceneRefs& refs);
/// The title screen's question before the game is left, with its `LeaveConfirm`.
void BuildLeaveQuestion(Engine& e);

/// One row of what the back key does: in `scene` (any when null), while the
/// object `open` is shown, press `press`.
struct BackStep
{
    enum class Action
    {
        CloseVideo, ///< a video on screen: its close cross
        Press,      ///< `open` is shown: press `press`, as the player would to close it
        Pause,      ///< a stage: the pause overlay opens, or resumes
        AskToLeave, ///< nothing else open: the question before the game is left, or it taken back
    };
    const char* scene;
    const char* open;
    const char* press;
    Action action;
};
/// The rows in order, top-most open thing first.
std::span<const BackStep> BackSteps();

/// Esc or the back key as a front end passes it on: the top-most open thing
/// closes; a screen with nothing open asks before the game is left. A front
/// end showing a video passes its close. False when the scene has no use for
/// the key: the front end may end the run.
bool OnBackKey(Engine& e, const std::function<void()>& closeVideo = {});
/// The window or page went to the background (false) or came back (true).
void OnInFront(Engine& e, bool inFront);
