#pragma once
// The application-wide commands of both window kinds: New bank (57600), New patch (32806),
// Exit (32811), Get Patch from D50 (32816), Library (32821), Find D50 (32840), Configuration
// (32771), Help index (57666) and About (57664). Add to Library (32822) is the bank window's own.

class CVexalApp;

void InstallAppCommands(CVexalApp& app);
