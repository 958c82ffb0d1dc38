import type { Translate } from './phrase'

/** Players the island can name; any other is an unknown one. */
const PLAYERS = ['netease', 'spotify', 'apple', 'qqmusic', 'kugou', 'echo', 'any'] as const

/** Longest session name the idle line shows whole, in characters: it is the player's own text. */
export const SESSION_NAME_CHARS = 24

/** A session's own name cut to fit the line; its characters are not split. */
export function sessionNameText(name: string): string {
  const chars = Array.from(name.trim())
  return chars.length > SESSION_NAME_CHARS ? chars.slice(0, SESSION_NAME_CHARS - 1).join('') + '…' : chars.join('')
}

export function playerDisplayName(player: string, t: Translate): string {
  return (PLAYERS as readonly string[]).includes(player) ? t(`players.${player}`) : t('players.unknown')
}

export const idleLine = (displayName: string, t: Translate) => t('music.idleLine', { player: displayName })

/** What the music view is drawn from: the player's report, in no language. */
export interface MusicReport {
  /** "title - artist" of the track reported now; null while none is. */
  track: string | null
  /** The last track reported: it stays in the view after the player stops. */
  last: { title: string; artist: string } | null
  /** The target player, named while no track plays. */
  player: string
  /** With "any": the followed session's own name, shown in place of the player's. */
  sessionName?: string | null
}

/** The music view's texts in the current language. */
export function musicTexts(m: MusicReport, t: Translate) {
  const own = m.player === 'any' && m.sessionName ? sessionNameText(m.sessionName) : ''
  const player = own || playerDisplayName(m.player, t)
  return {
    lineText: m.track ?? idleLine(player, t),
    title: m.last ? m.last.title : t('music.idleTitle'),
    artist: m.last ? m.last.artist || t('music.unknownArtist') : player,
  }
}

export type MusicTexts = ReturnType<typeof musicTexts>
