#pragma once
// The Customizer menu's program name and picture commands, and the stored picture applied
// at start-up. The rules live here; the main window supplies the banner and re-titles.
class TAddNewFolder;
class TBanner;
class TDesktop;
class TRegistry;
class QString;

// What the commands need of the main window after a change.
class TCustomizeHost {
public:
  virtual ~TCustomizeHost() = default;
  virtual void SetApplicationTitle(const QString& title) = 0;
  virtual void ArrangeBanner() = 0;
  virtual void UpdateTitle() = 0;
};

class TProgramCustomizer {
public:
  TProgramCustomizer(TDesktop& desktop, TRegistry& registry, TBanner& banner,
                     TCustomizeHost& host);

  // Asks for the name with the name dialog in its program-name mode.
  void ChangeProgramName(TAddNewFolder& nameDialog);
  void ChangeProgramImage();
  void RestoreDefaults();
  // Start-up: the stored picture when its file exists, else the built-in one.
  void ApplyStoredPicture();

private:
  TDesktop& Desktop;
  TRegistry& Registry;
  TBanner& Banner;
  TCustomizeHost& Host;
};
