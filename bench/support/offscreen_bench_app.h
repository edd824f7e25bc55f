#pragma once
// One Vexal application for a whole benchmark program that measures windows: Qt on the offscreen
// platform (unless QT_QPA_PLATFORM names another), a private settings store, and the application
// object on the loopback backend with its engine closed. Made at the first call.

class CVexalApp;

CVexalApp& OffscreenBenchApp();
