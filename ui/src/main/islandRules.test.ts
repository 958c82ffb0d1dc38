import { describe, expect, it } from 'vitest'
import { createIslandRules, type IslandSettings } from './islandRules'

const OFF: IslandSettings = {
  targetPlayer: 'netease',
  islandTheme: 'black',
  opacity: 100,
  musicCtrl: false,
  msgNotify: false,
  hardwareMon: false,
  msgMode: false,
  rotationMode: false,
  pinTaskbar: false,
}

function setup(initial: Partial<IslandSettings> = {}, failPlayer = false) {
  const trail: string[] = []
  const rules = createIslandRules(
    { ...OFF, ...initial },
    {
      write: (k, v) => void trail.push(`${k}=${v}`),
      send: async (e, p) => void trail.push(`${e} ${JSON.stringify(p)}`),
      setTargetPlayer: async (p) => {
        trail.push(`set_target_player ${p}`)
        if (failPlayer) throw new Error('no')
      },
      log: (...a) => void trail.push(`log ${a.join(' ')}`),
      error: (...a) => void trail.push(`error ${String(a[0])}`),
    },
  )
  return { rules, trail }
}

describe('island settings rules', () => {
  it('hardware on while music is on turns music off, and off again brings music back', async () => {
    const { rules, trail } = setup({ musicCtrl: true })
    await rules.setHardware(true)
    expect(rules.s.musicCtrl).toBe(false)
    await rules.setHardware(false)
    expect(rules.s.musicCtrl).toBe(true)
    expect(trail).toEqual([
      'twl_hardware_mon=true',
      'control-hardware-mon {"enabled":true}',
      'twl_music_ctrl=false',
      'control-music-ctl {"enabled":false}',
      'log 音乐控制器状态切换为: false',
      'twl_hardware_mon=false',
      'control-hardware-mon {"enabled":false}',
      'twl_music_ctrl=true',
      'control-music-ctl {"enabled":true}',
      'log 音乐控制器状态切换为: true',
    ])
  })

  it('hardware on and off while music is off leaves music off', async () => {
    const { rules, trail } = setup()
    await rules.setHardware(true)
    await rules.setHardware(false)
    expect(rules.s.musicCtrl).toBe(false)
    expect(trail.filter((t) => t.includes('music'))).toEqual([])
  })

  it('music on while hardware is on forces hardware off after the music event', async () => {
    const { rules, trail } = setup({ hardwareMon: true })
    await rules.setMusic(true)
    expect(trail).toEqual([
      'twl_music_ctrl=true',
      'control-music-ctl {"enabled":true}',
      'log 音乐控制器状态切换为: true',
      'twl_hardware_mon=false',
      'control-hardware-mon {"enabled":false}',
    ])
  })

  it('rotation on forces silent mode off after its own event and locks three switches', async () => {
    const { rules, trail } = setup({ msgMode: true })
    await rules.setRotation(true)
    expect(trail).toEqual([
      'twl_rotation_mode=true',
      'control-rotation-mode {"enabled":true}',
      'twl_msg_mode=false',
      'control-msg-mode {"enabled":false}',
    ])
    expect(rules.lockedByRotation()).toBe(true)
    await rules.setRotation(false)
    expect(rules.lockedByRotation()).toBe(false)
    expect(trail.slice(4)).toEqual(['twl_rotation_mode=false', 'control-rotation-mode {"enabled":false}'])
  })

  it('silent mode on stores notifications on first, without an event', async () => {
    const { rules, trail } = setup()
    await rules.setMsgMode(true)
    expect(rules.s.msgNotify).toBe(true)
    expect(trail).toEqual(['twl_msg_notify=true', 'twl_msg_mode=true', 'control-msg-mode {"enabled":true}'])
    trail.length = 0
    await rules.setNotify(false)
    await rules.setMsgMode(false)
    expect(trail).toEqual(['twl_msg_notify=false', 'twl_msg_mode=false', 'control-msg-mode {"enabled":false}'])
  })

  it.each([
    ['island colour', (r: ReturnType<typeof setup>['rules']) => r.setIslandTheme('white'),
      ['twl_island_theme=white', 'control-island-theme {"theme":"white"}', 'log 灵动岛颜色切换为: white']],
    ['the active island colour', (r: ReturnType<typeof setup>['rules']) => r.setIslandTheme('black'), []],
    ['opacity', (r: ReturnType<typeof setup>['rules']) => r.setOpacity(40),
      ['twl_island_opacity=40', 'control-island-opacity {"opacity":40}']],
    ['taskbar placement', (r: ReturnType<typeof setup>['rules']) => r.setPinTaskbar(true),
      ['twl_pin_taskbar=true', 'control-pin-taskbar {"enabled":true}']],
    ['player', (r: ReturnType<typeof setup>['rules']) => r.setPlayer('spotify'),
      ['twl_target_player=spotify', 'set_target_player spotify']],
  ])('%s: store then send', async (_name, act, expected) => {
    const { rules, trail } = setup()
    await act(rules)
    expect(trail).toEqual(expected)
  })

  it('a failing player switch is logged and keeps the choice', async () => {
    const { rules, trail } = setup({}, true)
    await rules.setPlayer('kugou')
    expect(rules.s.targetPlayer).toBe('kugou')
    expect(trail.at(-1)).toBe('error 切换平台失败')
  })

  it('changes made in quick succession send their events in order', async () => {
    const { rules, trail } = setup()
    void rules.setOpacity(90)
    void rules.setOpacity(80)
    await rules.setOpacity(70)
    expect(trail.filter((t) => t.startsWith('control'))).toEqual(
      [90, 80, 70].map((o) => `control-island-opacity {"opacity":${o}}`),
    )
  })
})
