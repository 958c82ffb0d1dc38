// The island settings the panel owns, and the rules that tie them together. Every change
// updates the page state, writes its key, then sends its event; a forced change follows the
// change that caused it, each send awaited, so the island sees them in this order.
import { reactive } from 'vue'
import { EVENTS } from '../store/events'
import { KEYS, type IslandTheme, type SettingKey } from '../store/settings'
import { encodeBool } from '../store/codec'
import { LOG } from './constants'

export interface IslandSettings {
  targetPlayer: string
  islandTheme: IslandTheme
  opacity: number
  musicCtrl: boolean
  msgNotify: boolean
  hardwareMon: boolean
  msgMode: boolean
  rotationMode: boolean
  pinTaskbar: boolean
}

export interface RuleEffects {
  write(key: SettingKey, text: string): void
  send(event: string, payload: unknown): Promise<void>
  setTargetPlayer(player: string): Promise<unknown>
  log(...args: unknown[]): void
  error(...args: unknown[]): void
}

export function createIslandRules(initial: IslandSettings, fx: RuleEffects) {
  const s = reactive({ ...initial })
  // The music-control value when hardware monitoring was switched on; never stored.
  let rememberedMusic = false
  // One change at a time: a second click waits for the first one's events.
  let queue: Promise<void> = Promise.resolve()
  const serial = (work: () => Promise<void>) => (queue = queue.then(work, work))

  const setBool = async (field: keyof IslandSettings & string, key: SettingKey, event: string, on: boolean) => {
    ;(s as Record<string, unknown>)[field] = on
    fx.write(key, encodeBool(on))
    await fx.send(event, { enabled: on })
  }

  async function music(on: boolean) {
    await setBool('musicCtrl', KEYS.musicCtrl, EVENTS.musicCtl, on)
    fx.log(LOG.musicSwitched, on)
    if (on && s.hardwareMon) await setBool('hardwareMon', KEYS.hardwareMon, EVENTS.hardwareMon, false)
  }

  async function hardware(on: boolean) {
    await setBool('hardwareMon', KEYS.hardwareMon, EVENTS.hardwareMon, on)
    if (on) {
      rememberedMusic = s.musicCtrl
      if (s.musicCtrl) await music(false)
    } else if (rememberedMusic) {
      rememberedMusic = false
      await music(true)
    }
  }

  async function msgMode(on: boolean) {
    if (on) {
      s.msgNotify = true
      fx.write(KEYS.msgNotify, 'true')
    }
    await setBool('msgMode', KEYS.msgMode, EVENTS.msgMode, on)
  }

  async function rotation(on: boolean) {
    await setBool('rotationMode', KEYS.rotationMode, EVENTS.rotationMode, on)
    if (on) await setBool('msgMode', KEYS.msgMode, EVENTS.msgMode, false)
  }

  async function islandTheme(theme: IslandTheme) {
    if (theme === s.islandTheme) return
    s.islandTheme = theme
    fx.write(KEYS.islandTheme, theme)
    await fx.send(EVENTS.islandTheme, { theme })
    fx.log(LOG.islandColour, theme)
  }

  async function player(p: string) {
    s.targetPlayer = p
    fx.write(KEYS.targetPlayer, p)
    try {
      await fx.setTargetPlayer(p)
    } catch (e) {
      fx.error(LOG.switchPlayer, e)
    }
  }

  async function opacity(value: number) {
    s.opacity = value
    fx.write(KEYS.islandOpacity, String(value))
    await fx.send(EVENTS.islandOpacity, { opacity: value })
  }

  return {
    s,
    /** Rotation greys out the three switches it would fight with; notifications stay usable. */
    lockedByRotation: () => s.rotationMode,
    setMusic: (on: boolean) => serial(() => music(on)),
    setNotify: (on: boolean) =>
      serial(async () => {
        s.msgNotify = on
        fx.write(KEYS.msgNotify, encodeBool(on))
      }),
    setHardware: (on: boolean) => serial(() => hardware(on)),
    setMsgMode: (on: boolean) => serial(() => msgMode(on)),
    setRotation: (on: boolean) => serial(() => rotation(on)),
    setIslandTheme: (theme: IslandTheme) => serial(() => islandTheme(theme)),
    setPlayer: (p: string) => serial(() => player(p)),
    setOpacity: (value: number) => serial(() => opacity(value)),
    setPinTaskbar: (on: boolean) => serial(() => setBool('pinTaskbar', KEYS.pinTaskbar, EVENTS.pinTaskbar, on)),
  }
}

export type IslandRules = ReturnType<typeof createIslandRules>
