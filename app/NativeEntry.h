#pragma once

// The native side's entry points as the host activity's platform sees them.
extern "C" {

// The platform's start hook, called once the native part is loaded: writes
// one debug line and makes the GameApplication (replacing any earlier one).
void kitchen_native_start(void* env);

// Native method "myCppFunction" "()V" of the host activity class
// (AppActivityClassName, mangled the platform's way): pops to the root scene.
void Java_org_kitchenfun_game_AppActivity_myCppFunction(void* env, void* thiz);
}
