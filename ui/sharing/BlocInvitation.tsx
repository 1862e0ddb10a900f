// The current invitation: code, exact link, message, copy and WhatsApp
// buttons, and the QR code of the link.
import type { Invitation } from "../access/invitations";
import { messageInvitation } from "../access/invitations";
import { Icone } from "../socle/Icone";
import { NOM_APPLICATION } from "../socle/identite";
import { ouvrirWhatsApp } from "../workspace/whatsapp";
import { qrCodeSvg } from "./qrCode";

/** Without a clipboard the confirmation still shows; a clipboard that refuses shows nothing. */
async function copier(texte: string, confirmation: string, annoncer: (message: string) => void): Promise<void> {
  const presse = globalThis.navigator?.clipboard;
  if (presse) {
    try {
      await presse.writeText(texte);
    } catch {
      return;
    }
  }
  annoncer(confirmation);
}

export interface ProprietesBlocInvitation {
  invitation: Invitation;
  nomWifi: string;
  nomProprietaire: string;
  annoncer: (message: string) => void;
}

export function BlocInvitation({ invitation, nomWifi, nomProprietaire, annoncer }: ProprietesBlocInvitation) {
  const message = messageInvitation(NOM_APPLICATION, invitation, nomWifi, nomProprietaire);
  return (
    <div className="veldor-invitation" data-testid="bloc-invitation">
      <div className="veldor-invitation-texte">
        <p>
          Code d'invitation 15 minutes : <code>{invitation.code}</code>
        </p>
        <p>
          Lien exact : <code className="veldor-invitation-lien">{invitation.lien_local}</code>
        </p>
        <pre className="veldor-invitation-message">{message}</pre>
        <div className="veldor-actions">
          <button
            type="button"
            className="veldor-action"
            onClick={() => void copier(invitation.lien_local, "Lien d'invitation exact copié dans le presse-papiers.", annoncer)}
          >
            Copier le lien
          </button>
          <button
            type="button"
            className="veldor-action"
            onClick={() => void copier(message, "Message d'invitation copié dans le presse-papiers.", annoncer)}
          >
            Copier l'invitation
          </button>
          <button
            type="button"
            className="veldor-action veldor-action-primaire"
            onClick={() => void ouvrirWhatsApp(message, invitation.telephone_whatsapp).then((resultat) => annoncer(resultat.message))}
          >
            <Icone nom="partage" />
            Envoyer sur WhatsApp
          </button>
        </div>
      </div>
      <figure className="veldor-invitation-qr">
        <img src={qrCodeSvg(invitation.lien_local, 200)} width={176} height={176} alt={`QR Code invitation ${invitation.code}`} />
        <figcaption>Scanner pour rejoindre</figcaption>
      </figure>
    </div>
  );
}
