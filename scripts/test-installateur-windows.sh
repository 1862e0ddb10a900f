#!/usr/bin/env bash
# The Windows installer under Wine: silent per-user install, files, shortcut
# and uninstall entry in place; the installed program, which finds no WebView2
# runtime under Wine, ends at once with its start-up message; silent removal
# takes the program away and leaves the user's data.
# Run by scripts/test-windows.sh, whose Wine prefix and server it uses.
set -euo pipefail
cd "$(dirname "$0")/.."

: "${WINEPREFIX:?lancer par scripts/test-windows.sh}"
wine=/usr/lib/wine/wine64
dossier=build-windows
installateur=$(echo "$dossier"/VELDOR-Orvanel-Pro-*-Setup.exe)
version=${installateur##*VELDOR-Orvanel-Pro-}
version=${version%-Setup.exe}
cle='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\com.veldor.orvanel'
essai=$(mktemp -d)
trap 'rm -rf "$essai"' EXIT

echec() {
  echo "ÉCHEC de l'installateur Windows : $*" >&2
  exit 1
}
variable_windows() { timeout 60 "$wine" cmd /c echo "%$1%" | tr -d '\r'; }
chemin_unix() { timeout 60 "$wine" winepath -u "$1" | tr -d '\r'; }

[[ -f $installateur ]] || echec "installateur introuvable dans $dossier"
# The program needs only what every Windows has (its runtimes and zlib are
# linked in; the WebView2 loader is loaded by name at start).
etrangeres=$(x86_64-w64-mingw32-objdump -p "$dossier/veldor-orvanel.exe" | sed -n 's/^\s*DLL Name: //p' |
  tr 'A-Z' 'a-z' | grep -vxE '(kernel32|user32|msvcrt|ole32|shell32|shlwapi|ws2_32|bcrypt)\.dll' || true)
[[ -z $etrangeres ]] || echec "veldor-orvanel.exe dépend de bibliothèques absentes d'un Windows nu : $etrangeres"

local_app=$(chemin_unix "$(variable_windows LOCALAPPDATA)")
menu=$(chemin_unix "$(variable_windows APPDATA)")/Microsoft/Windows/Start\ Menu/Programs
programmes="$local_app/Programs/VELDOR Orvanel Pro"
donnees="$local_app/VELDOR/com.veldor.orvanel"

timeout 120 "$wine" "$installateur" /S || echec "installation silencieuse (statut $?)"
for fichier in veldor-orvanel.exe WebView2Loader.dll desinstaller.exe; do
  [[ -f "$programmes/$fichier" ]] || echec "$fichier manque dans $programmes"
done
[[ -f "$menu/VELDOR Orvanel Pro.lnk" ]] || echec "raccourci absent du menu Démarrer"
entree=$(timeout 60 "$wine" reg query "$cle" | tr -d '\r')
for attendu in 'DisplayName    REG_SZ    VELDOR Orvanel Pro' 'Publisher    REG_SZ    VELDOR' \
  "DisplayVersion    REG_SZ    $version" 'QuietUninstallString    REG_SZ    "C:\' 'desinstaller.exe" /S' \
  'DisplayIcon    REG_SZ    C:\'; do
  [[ $entree == *"$attendu"* ]] || echec "entrée de désinstallation sans « $attendu » : $entree"
done

# Starts a program that must fail at once with a start-up message beginning with $2.
demarrage_refuse() {
  local statut=0 message
  timeout 10 "$wine" "$1" >"$essai/sortie" 2>"$essai/erreurs" || statut=$?
  message=$(tr -d '\r' <"$essai/erreurs")
  ((statut != 0 && statut != 124)) || echec "statut $statut de $1 (attendu : échec, avant 10 s)"
  [[ $message == "Erreur au démarrage de l'application VELDOR: $2"* ]] || echec "message de démarrage inattendu : $message"
  echo "$1 : statut $statut, « $message »"
}

# Under Wine there is no WebView2 runtime: the program must say so and stop.
demarrage_refuse "$programmes/veldor-orvanel.exe" "le runtime Microsoft Edge WebView2 est introuvable : "
# Without its loader beside it, the program names the missing file.
cp "$dossier/veldor-orvanel.exe" "$essai/"
demarrage_refuse "$essai/veldor-orvanel.exe" "WebView2Loader.dll est introuvable à côté de l'exécutable"

mkdir -p "$donnees"
echo "à garder" >"$donnees/fiche-conservee.txt"
timeout 60 "$wine" "$programmes/desinstaller.exe" /S || echec "désinstallation silencieuse (statut $?)"
# The uninstaller hands over to a copy of itself in the temporary folder.
timeout 60 bash -c 'while [[ -e $1 ]]; do sleep 0.5; done' _ "$programmes" || echec "$programmes reste après la désinstallation"
[[ ! -e "$menu/VELDOR Orvanel Pro.lnk" ]] || echec "le raccourci reste après la désinstallation"
if timeout 60 "$wine" reg query "$cle" >/dev/null 2>&1; then echec "l'entrée de désinstallation reste"; fi
[[ $(cat "$donnees/fiche-conservee.txt") == "à garder" ]] || echec "les données de l'utilisateur ont été touchées"
rm -rf "$local_app/VELDOR"
echo "Installateur Windows sous Wine : installation, démarrage sans runtime et désinstallation vérifiés."
