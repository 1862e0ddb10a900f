// The French message of a refusal or failure, read out when it appears.

export function MessageErreur({ texte }: { texte: string }) {
  if (texte === "") return null;
  return (
    <p className="veldor-erreur" role="alert">
      {texte}
    </p>
  );
}
