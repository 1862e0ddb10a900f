// Icons are the line drawings of assets/icones, referenced by name.

export function Icone({ nom, taille = 20 }: { nom: string; taille?: number }) {
  return <img src={`./icones/${nom}.svg`} alt="" width={taille} height={taille} className="veldor-icone" draggable={false} />;
}
