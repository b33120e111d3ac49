package org.kitchenfun.game;

// Stands in for the host activity: each static method the game may call
// counts its calls in the field named after it.
public final class AppActivity {
    public static int BannerShow_HeaderCalls;
    public static int BannerHideCalls;
    public static int IntertialCallCalls;
    public static int GoBackCalls;
    public static int RateGameCalls;
    public static int MoreGameCalls;
    public static int ImagePermissionCalls;

    public static void BannerShow_Header() { BannerShow_HeaderCalls++; }
    public static void BannerHide() { BannerHideCalls++; }
    public static void IntertialCall() { IntertialCallCalls++; }
    public static void GoBack() { GoBackCalls++; }
    public static void RateGame() { RateGameCalls++; }
    public static void MoreGame() { MoreGameCalls++; }
    public static void ImagePermission() { ImagePermissionCalls++; }
}
