#pragma once

// Class path of the host activity that owns the platform services.
extern const char* const AppActivityClassName;

// Calls into the host activity: each calls one static "()V" method of
// AppActivityClassName, attaching the thread first when it has to. A missing
// class or method makes the call a no-op.
class InterfaceJNI {
public:
    static void BannerShow_Header();
    static void BannerHide();
    static void IntertialCall();
    static void GoBack();
    static void RateGame();
    static void MoreGame();
    static void ImagePermission();
};
