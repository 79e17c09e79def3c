// The quiz game still to come.
#include "game/game.h"
#include "support/pending_call.h"

// Nothing in this file sets the flag, so it starts at 0.
int IsGameGlobeLoaded = 0;

// Construction aborts before the caller gets an object, so a test that starts the quiz ends here
// and not in a later method.
GameObject::GameObject(OrbelWin*) { PendingCall("GameObject::GameObject"); }
GameObject::~GameObject() { PendingCall("GameObject::~GameObject"); }
void GameObject::setGameState(int) { PendingCall("GameObject::setGameState"); }
void GameObject::gameLoopFunction() { PendingCall("GameObject::gameLoopFunction"); }
void GameObject::gameCommand(WPARAM, LPARAM) { PendingCall("GameObject::gameCommand"); }
void GameObject::gameKeyUp(UINT, WPARAM, LPARAM) { PendingCall("GameObject::gameKeyUp"); }
void GameObject::game_lbdown(WPARAM, LPARAM) { PendingCall("GameObject::game_lbdown"); }
void GameObject::game_lbup(WPARAM, LPARAM) { PendingCall("GameObject::game_lbup"); }
void GameObject::gameMouseMove(WPARAM, LPARAM) { PendingCall("GameObject::gameMouseMove"); }
// No return statement is needed: PendingCall is [[noreturn]], so control never reaches the closing
// brace.
LRESULT GameObject::gameNCHITTEST(LRESULT) { PendingCall("GameObject::gameNCHITTEST"); }
void GameObject::gamePaint() { PendingCall("GameObject::gamePaint"); }
void GameObject::ProcessGameMenuCommands(WPARAM, LPARAM) { PendingCall("GameObject::ProcessGameMenuCommands"); }
